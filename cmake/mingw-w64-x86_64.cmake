# Cross-building for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads compilers), the
# build's own tools run under wine. The libraries that Debian does not carry for mingw (freeglut,
# libpng, GoogleTest) come from NIMBREL_WINDOWS_DEPS, which scripts/windows/build-deps.sh fills.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NIMBREL_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NIMBREL_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NIMBREL_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${NIMBREL_MINGW}-windres)

# Everything is linked in, the C and C++ runtimes and the threads library too, so that the
# program needs no DLL that Windows does not have.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

if(DEFINED ENV{NIMBREL_WINDOWS_DEPS} AND NOT NIMBREL_WINDOWS_DEPS)
    set(NIMBREL_WINDOWS_DEPS $ENV{NIMBREL_WINDOWS_DEPS})
endif()
# Passed on to the try_compile projects, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES NIMBREL_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${NIMBREL_MINGW} ${NIMBREL_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The static zlib, not its import library.
set(ZLIB_LIBRARY /usr/${NIMBREL_MINGW}/lib/libz.a CACHE FILEPATH "The static zlib of mingw-w64")
set(ZLIB_INCLUDE_DIR /usr/${NIMBREL_MINGW}/include CACHE PATH "The zlib headers of mingw-w64")

# The build's own programs (the sky painter, the icon's pixels) and the tests run under wine,
# in a wine prefix of the build's own.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/windows/wine.sh ${CMAKE_BINARY_DIR}/wineprefix)
