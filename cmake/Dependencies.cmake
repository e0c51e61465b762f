find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
# GIF pictures inside DefineBitsJPEG2 to 4 (CMake's FindGIF: giflib).
find_package(GIF REQUIRED)
# liblzma decodes "ZWS" movies. On Windows it is linked statically, whose
# declarations must not ask for DLL imports.
find_package(LibLZMA REQUIRED)
if(WIN32)
  set_property(TARGET LibLZMA::LibLZMA APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS LZMA_API_STATIC)
endif()
find_package(Threads REQUIRED)
# libzip packs single-file projects (.fla), as the imported target
# tessaport::zip. Found by its header and library: Debian's CMake package of
# it names command line tools that other packages install. On Windows it
# is linked statically (its zipconf.h says so) and needs zlib and the
# system's random numbers.
find_path(LIBZIP_INCLUDE_DIR zip.h REQUIRED)
find_library(LIBZIP_LIBRARY NAMES zip libzip REQUIRED)
add_library(tessaport::zip UNKNOWN IMPORTED GLOBAL)
set_target_properties(tessaport::zip PROPERTIES
  IMPORTED_LOCATION "${LIBZIP_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${LIBZIP_INCLUDE_DIR}")
if(WIN32)
  set_property(TARGET tessaport::zip APPEND PROPERTY INTERFACE_LINK_LIBRARIES ZLIB::ZLIB advapi32)
endif()

# A codec library found by its header and library file (LAME and Speex
# ship no CMake package, and Debian's libmp3lame no usable pkg-config file
# for its decoder), as the imported target tessaport::<name>. Their static
# builds need libm outside Windows.
function(tessaport_find_codec name prefix header)
  find_path(${prefix}_INCLUDE_DIR ${header} REQUIRED)
  find_library(${prefix}_LIBRARY NAMES ${ARGN} REQUIRED)
  add_library(tessaport::${name} UNKNOWN IMPORTED GLOBAL)
  set_target_properties(tessaport::${name} PROPERTIES
    IMPORTED_LOCATION "${${prefix}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${${prefix}_INCLUDE_DIR}")
  if(NOT WIN32)
    set_property(TARGET tessaport::${name} APPEND PROPERTY INTERFACE_LINK_LIBRARIES m)
  endif()
endfunction()

# LAME's decoder (hip) and libspeex (cross-built for Windows by
# scripts/setup-windows.sh).
tessaport_find_codec(lame LAME lame/lame.h mp3lame libmp3lame)
tessaport_find_codec(speex SPEEX speex/speex.h speex libspeex)

if(TESSAPORT_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
  include(GoogleTest)
endif()
