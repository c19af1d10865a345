# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 toolchain. The POSIX-threads
# flavour of the compilers is the one whose libstdc++ has std::thread and std::mutex.
#
# VORQ_WINDOWS_PREFIX names the folder the Windows builds of the libraries were installed
# into; find_package, find_library and pkg-config look there and in MinGW's own sysroot only,
# never in the Linux system folders.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_vorq_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_vorq_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_vorq_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_vorq_triple}-windres)

# try_compile runs this file again in a fresh project: hand it the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VORQ_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${_vorq_triple} ${VORQ_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The libraries in the prefix are static, so their own dependencies come from the private
# part of their pkg-config files.
if(VORQ_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${VORQ_WINDOWS_PREFIX}/lib/pkgconfig")
  set(ENV{PKG_CONFIG_PATH} "")
  set(PKG_CONFIG_ARGN --static)
endif()

# Wine runs what was built for Windows: test discovery, ctest and custom commands.
find_program(VORQ_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(VORQ_WINE NAMES wine64 wine)
if(VORQ_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VORQ_WINE})
endif()
