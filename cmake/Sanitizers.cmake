# AddressSanitizer + UndefinedBehaviorSanitizer for the whole build. Any
# report fails the run: UBSan does not recover, ASan halts on the first error.
# float-cast-overflow is not part of GCC's "undefined" group; conversions of
# out-of-range floating-point values to integers are checked too.
if(TESSAPORT_SANITIZE)
  set(_san -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()

# The fuzz build: the same sanitizers, and libFuzzer's coverage
# instrumentation everywhere; the fuzz targets link libFuzzer itself
# (fuzz/CMakeLists.txt). It needs clang. clang 14 cannot emit the
# prologue data of -fsanitize=function (part of "undefined") for the
# coroutines of the ActionScript 2 decompiler once the coverage
# instrumentation is on ("Cannot represent a difference across sections"),
# so that one check is left out.
if(TESSAPORT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TESSAPORT_FUZZ needs clang (CXX=clang++-14)")
  endif()
  add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize=function -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
