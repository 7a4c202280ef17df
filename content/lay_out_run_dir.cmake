# Lays out the run directory RUN from the generated demo content in DEMO.
# The database and the INI file become the user's once they are there (the authoring tool adds rows, the
# programs remember their pages), so they are copied when missing, and replaced only while they are still
# byte for byte the demo's copy laid out last: RECORDS keeps the hash of that copy, so a file the user has
# changed, or one that was there before, stays. The rest follows the demo.
foreach(folder book_pic reg dlls sound sound/单词 gif flash/swf)
    file(MAKE_DIRECTORY ${RUN}/${folder})
endforeach()
file(MAKE_DIRECTORY ${RECORDS})
foreach(file dlls/data.mdb reg/配置文件2.ini)
    get_filename_component(name ${file} NAME)
    set(record ${RECORDS}/${name}.sha256)
    file(SHA256 ${DEMO}/${file} demo)
    set(laid "")
    if(EXISTS ${RUN}/${file})
        file(SHA256 ${RUN}/${file} laid)
    endif()
    set(copied "")
    if(EXISTS ${record})
        file(READ ${record} copied)
    endif()
    if(laid STREQUAL "" OR (laid STREQUAL copied AND NOT laid STREQUAL demo))
        file(COPY_FILE ${DEMO}/${file} ${RUN}/${file})
        set(laid ${demo})
    endif()
    if(laid STREQUAL demo)
        file(WRITE ${record} ${demo})
    endif()
endforeach()
file(GLOB shipped LIST_DIRECTORIES false RELATIVE ${DEMO} ${DEMO}/sound/* ${DEMO}/sound/单词/* ${DEMO}/gif/*
     ${DEMO}/flash/swf/*)
foreach(file IN LISTS shipped)
    file(COPY_FILE ${DEMO}/${file} ${RUN}/${file} ONLY_IF_DIFFERENT)
endforeach()
