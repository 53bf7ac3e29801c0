# What the toolchains for Linux on another processor share: Debian's cross
# compiler for CMAKE_SYSTEM_PROCESSOR (g++-<processor>-linux-gnu), its
# libraries from /usr/<processor>-linux-gnu, and qemu-user to run the
# programs built, with the dynamic loader and libraries of that tree (no
# binfmt_misc registration is needed).
set(CMAKE_SYSTEM_NAME Linux)
set(RUROVI_CROSS_TRIPLET ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)
set(CMAKE_C_COMPILER ${RUROVI_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${RUROVI_CROSS_TRIPLET}-g++)

# Libraries and headers only from the cross compiler's own tree; programs
# (cmake's helpers, gzip, qemu) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${RUROVI_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Without qemu the programs build all the same; their tests report that
# they cannot run.
find_program(RUROVI_QEMU qemu-${RUROVI_QEMU_PROCESSOR})
if(RUROVI_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${RUROVI_QEMU} -L /usr/${RUROVI_CROSS_TRIPLET})
endif()
