# The browser build, included by the top CMakeLists.txt when configured with emcmake. It builds
# the layers that link no GL (math, base, image, scene, sim) and the programs made of them, all
# as WebAssembly run by node or by the page. NIMBREL_WEB_DEPS names the folder of zlib and libpng
# built with emcc (scripts/web/build-deps.sh prints it).
set(NIMBREL_WEB_DEPS "" CACHE PATH "zlib and libpng built for the browser")
if(NOT NIMBREL_WEB_DEPS)
    message(FATAL_ERROR "NIMBREL_WEB_DEPS must name the folder that scripts/web/build-deps.sh prints")
endif()
set(ZLIB_LIBRARY ${NIMBREL_WEB_DEPS}/lib/libz.a CACHE FILEPATH "" FORCE)
set(ZLIB_INCLUDE_DIR ${NIMBREL_WEB_DEPS}/include CACHE PATH "" FORCE)
set(PNG_LIBRARY ${NIMBREL_WEB_DEPS}/lib/libpng16.a CACHE FILEPATH "" FORCE)
set(PNG_PNG_INCLUDE_DIR ${NIMBREL_WEB_DEPS}/include CACHE PATH "" FORCE)

# The data is read through emscripten's file system, fetched or packed beside the program; nothing
# is installed, so there is no installed data folder to fall back on.
set(NIMBREL_INSTALLED_DATA "")
include(GNUInstallDirs)

# The fixed-function backend and the desktop's window folders are not built here: these names
# stand only so that the folders' lists read as they do for the desktop. Nothing in the browser
# build links them.
foreach(gl_target OpenGL::GL OpenGL::GLU GLUT::GLUT)
    add_library(${gl_target} INTERFACE IMPORTED)
endforeach()
# emscripten ships GL/glut.h, whose key and button codes the shell reads, but no GL/freeglut.h.
include_directories(BEFORE SYSTEM ${CMAKE_CURRENT_LIST_DIR}/web-include)
add_subdirectory(src)

# Node runs the test programs with their files read from the machine's own file system (NODERAWFS).
set(NIMBREL_NODE_LINK -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1)

# The frame step traced frame by frame: the Linux build must print the same lines
# (tests/web/run-tests.sh compares them).
add_executable(step_trace tests/determinism/step_trace.cpp)
target_link_libraries(step_trace PRIVATE nimbrel_sim)
target_link_options(step_trace PRIVATE ${NIMBREL_NODE_LINK})
set_target_properties(step_trace PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
