# Shared part of the mingw-w64 toolchain files. The including file sets
# TESSAPORT_MINGW_ARCH (i686 or x86_64) first.
#
# The compilers are Debian's "-posix" variants: the win32 thread model has
# no std::thread or std::mutex. Every executable and DLL links the GCC and
# C++ runtimes statically, so what is built imports only system DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${TESSAPORT_MINGW_ARCH})

set(_triple ${TESSAPORT_MINGW_ARCH}-w64-mingw32)
set(CMAKE_C_COMPILER ${_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${_triple}-windres)
set(CMAKE_AR ${_triple}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${_triple}-ranlib CACHE FILEPATH "")

# Static libraries cross-built by scripts/setup-windows.sh (libpng,
# libjpeg-turbo, lame, speex, giflib, liblzma, GoogleTest). The environment
# variable is read here rather than a cache variable because CMake reads
# this file again, without the cache, for every compiler check.
if(DEFINED ENV{TESSAPORT_WIN_DEPS})
  set(TESSAPORT_WIN_DEPS_PREFIX "$ENV{TESSAPORT_WIN_DEPS}/${TESSAPORT_MINGW_ARCH}")
else()
  get_filename_component(TESSAPORT_WIN_DEPS_PREFIX
    "${CMAKE_CURRENT_LIST_DIR}/../../build/win-deps/${TESSAPORT_MINGW_ARCH}" ABSOLUTE)
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${_triple} ${TESSAPORT_WIN_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# zlib comes from libz-mingw-w64-dev, which has both libz.a and the import
# library of zlib1.dll; take the static one.
set(ZLIB_USE_STATIC_LIBS ON)

set(_static_runtime "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_static_runtime}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_static_runtime}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${_static_runtime}")
