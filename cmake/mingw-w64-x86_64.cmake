# Cross-builds the Windows program on Linux with Debian's MinGW-w64 compiler
# (g++-mingw-w64-x86-64-posix): a 64-bit console program for Windows 10 and 11.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(RUROVI_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RUROVI_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RUROVI_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${RUROVI_MINGW_PREFIX}-windres)

# Libraries and headers only from the cross compiler's own tree; programs
# (cmake's helpers, gzip) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${RUROVI_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
