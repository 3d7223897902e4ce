# The browser build's program, linked twice from the same objects (included by src/CMakeLists.txt):
#  - nimbrel.js and nimbrel.wasm for the page (index.html starts it with the words of its URL's
#    query, its data fetched into emscripten's file system beside it);
#  - nimbrel-node.js, one file, for node, reading the machine's own files: --replay FILE --check
#    and --help there, as on the desktop.
set(web_common -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
set_target_properties(nimbrel PROPERTIES SUFFIX .js)
target_link_options(nimbrel PRIVATE ${web_common} -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createNimbrel
    "-sEXPORTED_RUNTIME_METHODS=[FS,callMain]" -sINVOKE_RUN=0 -sMINIFY_HTML=0)

add_executable(nimbrel_node app/main.cpp)
target_link_libraries(nimbrel_node PRIVATE nimbrel_core)
set_target_properties(nimbrel_node PROPERTIES OUTPUT_NAME nimbrel-node SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
target_link_options(nimbrel_node PRIVATE ${web_common} -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1)
