find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
# liblzma decodes "ZWS" movies. On Windows it is linked statically, whose
# declarations must not ask for DLL imports.
find_package(LibLZMA REQUIRED)
if(WIN32)
  set_property(TARGET LibLZMA::LibLZMA APPEND PROPERTY INTERFACE_COMPILE_DEFINITIONS LZMA_API_STATIC)
endif()
find_package(Threads REQUIRED)

# LAME ships neither a CMake package nor (on Debian) a usable pkg-config
# file for its decoder, so find the header and the library directly.
find_path(LAME_INCLUDE_DIR lame/lame.h REQUIRED)
find_library(LAME_LIBRARY NAMES mp3lame libmp3lame REQUIRED)
add_library(tessaport::lame UNKNOWN IMPORTED)
set_target_properties(tessaport::lame PROPERTIES
  IMPORTED_LOCATION "${LAME_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${LAME_INCLUDE_DIR}")
if(NOT WIN32)
  # The static libmp3lame needs libm.
  set_property(TARGET tessaport::lame APPEND PROPERTY INTERFACE_LINK_LIBRARIES m)
endif()

if(TESSAPORT_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
  include(GoogleTest)
endif()
