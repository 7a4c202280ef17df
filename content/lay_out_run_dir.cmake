# Lays out the run directory RUN from the generated demo content in DEMO.
# The database and the INI file become the user's once they are there (the authoring tool adds rows, the
# programs remember their pages), so they are copied only when missing; the rest follows the demo.
foreach(folder book_pic reg dlls sound sound/单词 gif flash/swf)
    file(MAKE_DIRECTORY ${RUN}/${folder})
endforeach()
foreach(file dlls/data.mdb reg/配置文件2.ini)
    if(NOT EXISTS ${RUN}/${file})
        file(COPY_FILE ${DEMO}/${file} ${RUN}/${file})
    endif()
endforeach()
file(GLOB shipped LIST_DIRECTORIES false RELATIVE ${DEMO} ${DEMO}/sound/* ${DEMO}/sound/单词/* ${DEMO}/gif/*
     ${DEMO}/flash/swf/*)
foreach(file IN LISTS shipped)
    file(COPY_FILE ${DEMO}/${file} ${RUN}/${file} ONLY_IF_DIFFERENT)
endforeach()
