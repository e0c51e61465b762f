# Cross build for 64-bit Windows with Debian's mingw-w64:
#   cmake -S . -B build/win-x86_64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-x86_64.cmake
# ctest runs the test programs under wine64, headless (no DISPLAY), quiet
# (WINEDEBUG=-all), with a wine prefix of its own inside the build folder,
# without the Mono and Gecko installers, and in a fixed locale, so that the
# ANSI code page is 1252 whatever the machine's locale is.
set(TESSAPORT_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)

find_program(TESSAPORT_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(TESSAPORT_WINE64)
  set(TESSAPORT_WINE_ENV
    WINEDEBUG=-all WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDLLOVERRIDES=mscoree,mshtml= DISPLAY= LC_ALL=C.UTF-8)
  set(CMAKE_CROSSCOMPILING_EMULATOR env ${TESSAPORT_WINE_ENV} ${TESSAPORT_WINE64})
endif()
