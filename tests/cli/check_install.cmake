# The installed layout: cmake --install into a fresh prefix puts the command
# line, its man page and the host extension where GNUInstallDirs says, and
# the man page carries the --help text.
#   cmake -DBUILD_DIR= -DPREFIX= -DBINDIR= -DLIBDIR= -DMANDIR= -P check_install.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(program "${PREFIX}/${BINDIR}/tessaport")
set(man_page "${PREFIX}/${MANDIR}/man1/tessaport.1")
set(extension "${PREFIX}/${LIBDIR}/tessaport/tessaport.so")
foreach(path "${program}" "${man_page}" "${extension}")
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "not installed: ${path}\n${output}")
  endif()
endforeach()

execute_process(COMMAND "${program}" --version OUTPUT_VARIABLE version RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT version MATCHES "^tessaport ")
  message(FATAL_ERROR "the installed program does not run: ${result} ${version}")
endif()

file(READ "${man_page}" page)
foreach(expected "^\\.TH TESSAPORT 1" "\n\\.SH NAME\ntessaport \\\\- " "\n\\.SH SYNOPSIS\n" "ZWS" "\\\\-\\\\-output"
                 "\\\\-\\\\-jobs" "\\\\-\\\\-json" "\n\\.SH EXIT STATUS\n")
  if(NOT page MATCHES "${expected}")
    message(FATAL_ERROR "the man page lacks ${expected}:\n${page}")
  endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
