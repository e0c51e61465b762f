# AddressSanitizer + UndefinedBehaviorSanitizer for the whole build. Any
# report fails the run: UBSan does not recover, ASan halts on the first error.
if(TESSAPORT_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()
