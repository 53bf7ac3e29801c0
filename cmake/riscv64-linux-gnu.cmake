# Cross-builds the program for 64-bit RISC-V Linux (riscv64, RV64GC with
# double-precision floating point in registers, as Debian's port) with
# Debian's g++-riscv64-linux-gnu; its tests run under qemu-riscv64 (qemu-user).
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(RUROVI_QEMU_PROCESSOR riscv64)
set(RUROVI_DEBIAN_ARCHITECTURE riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
