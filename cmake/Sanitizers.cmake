# AddressSanitizer + UndefinedBehaviorSanitizer for the whole build. Any
# report fails the run: UBSan does not recover, ASan halts on the first error.
# float-cast-overflow is not part of GCC's "undefined" group; conversions of
# out-of-range floating-point values to integers are checked too.
if(TESSAPORT_SANITIZE)
  set(_san -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()
