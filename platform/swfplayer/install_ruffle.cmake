# Puts Ruffle's self-hosted web build (npm @ruffle-rs/ruffle, version VERSION) into OUT: the package is
# installed by NPM under PREFIX only when that version is not there yet, so a build with the package in
# place needs no network. The source maps stay behind; files of another version are removed from OUT.
#   cmake -DNPM=npm -DVERSION=0.6.0 -DPREFIX=build/ruffle-npm -DOUT=build/run/dlls/ruffle -P install_ruffle.cmake
cmake_minimum_required(VERSION 3.25)
set(package ${PREFIX}/node_modules/@ruffle-rs/ruffle)

set(present "")
if(EXISTS ${package}/package.json AND EXISTS ${package}/ruffle.js)
    file(READ ${package}/package.json manifest)
    string(JSON present ERROR_VARIABLE ignored GET "${manifest}" version)
endif()
if(NOT present STREQUAL VERSION)
    file(MAKE_DIRECTORY ${PREFIX})
    execute_process(
        COMMAND ${NPM} install --prefix ${PREFIX} --no-save --no-package-lock --no-audit --no-fund
                --prefer-offline --loglevel=error @ruffle-rs/ruffle@${VERSION}
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0 OR NOT EXISTS ${package}/ruffle.js)
        message(FATAL_ERROR "npm could not install @ruffle-rs/ruffle@${VERSION} (needs the npm registry once)")
    endif()
endif()

file(GLOB wanted RELATIVE ${package} ${package}/*.js ${package}/*.wasm ${package}/LICENSE*)
file(MAKE_DIRECTORY ${OUT})
file(GLOB old RELATIVE ${OUT} ${OUT}/*)
foreach(name IN LISTS old)
    if(NOT name IN_LIST wanted)
        file(REMOVE ${OUT}/${name})
    endif()
endforeach()
foreach(name IN LISTS wanted)
    file(COPY_FILE ${package}/${name} ${OUT}/${name} ONLY_IF_DIFFERENT)
endforeach()
file(WRITE ${OUT}/version.txt "${VERSION}\n")
