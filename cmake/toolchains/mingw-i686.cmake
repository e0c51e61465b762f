# Cross build for 32-bit Windows with Debian's mingw-w64:
#   cmake -S . -B build/win-i686 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-i686.cmake
# 32-bit programs cannot run on these machines (not even under wine), so
# this build is compiled and linked, not tested.
set(TESSAPORT_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
