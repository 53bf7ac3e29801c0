# Cross-builds the program for 64-bit ARM Linux (arm64: a Raspberry Pi 3 or
# later on a 64-bit system, ARM servers and laptops) with Debian's
# g++-aarch64-linux-gnu; its tests run under qemu-aarch64 (qemu-user).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(RUROVI_QEMU_PROCESSOR aarch64)
set(RUROVI_DEBIAN_ARCHITECTURE arm64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
