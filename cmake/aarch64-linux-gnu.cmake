# Cross-compiling for 64-bit Arm Linux with Debian's aarch64 compiler and the arm64 libraries
# installed beside the amd64 ones (multiarch). The tests run under qemu-user with the loader of the
# multiarch libc6:arm64, that of /: the cross compiler's own root (/usr/aarch64-linux-gnu) holds a
# loader of another Debian revision than that libc, and the pair hangs at the first thread started.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
# Libraries that cannot be installed beside their amd64 packages, unpacked under prefixes of their own.
set(TNWL_ARM64_PREFIXES "" CACHE STRING "Prefixes of arm64 libraries unpacked apart")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TNWL_ARM64_PREFIXES)
set(CMAKE_FIND_ROOT_PATH / /usr/aarch64-linux-gnu ${TNWL_ARM64_PREFIXES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Qt's build tools (moc, rcc) are the amd64 ones, which run here.
set(QT_HOST_PATH /usr CACHE PATH "")
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /)
