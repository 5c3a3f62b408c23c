# Cross build for arm64 Linux with Debian's aarch64-linux-gnu compilers against
# an arm64 root in a folder (scripts/cross makes one): the environment's
# ZELVANE_SYSROOT, or the cache variable of that name. Programs of the build run
# through qemu-user with the root as their library prefix.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

if(NOT "$ENV{ZELVANE_SYSROOT}" STREQUAL "")
    set(ZELVANE_SYSROOT "$ENV{ZELVANE_SYSROOT}")
endif()
if(NOT IS_DIRECTORY "${ZELVANE_SYSROOT}/usr/lib/aarch64-linux-gnu")
    message(FATAL_ERROR "ZELVANE_SYSROOT='${ZELVANE_SYSROOT}' is not an arm64 root (scripts/cross arm64 makes one)")
endif()
# The compiler checks configure projects of their own: they read the root from here.
set(ENV{ZELVANE_SYSROOT} "${ZELVANE_SYSROOT}")
set(ZELVANE_SYSROOT "${ZELVANE_SYSROOT}" CACHE PATH "the arm64 root the build compiles and links against" FORCE)

set(CMAKE_SYSROOT "${ZELVANE_SYSROOT}")
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Libraries, headers and packages come from the root only; programs (help2man, pkg-config) from the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR}
    "${ZELVANE_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${ZELVANE_SYSROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${ZELVANE_SYSROOT}")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L "${ZELVANE_SYSROOT}")
