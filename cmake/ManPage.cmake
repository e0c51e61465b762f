# Writes the man page of the command line from its own --help text:
#   cmake -DPROGRAM=<tessaport> -DOUTPUT=<tessaport.1> -DVERSION=<x.y.z> -P ManPage.cmake
#
# The help is read as CLI11 prints it: the description, a "Usage:" line,
# the "Positionals:" and "Options:" blocks (an item's name in the first
# columns, its description after it or on indented lines below), and the
# footer, whose paragraphs that begin "Heading: " become sections of their
# own.
foreach(_var PROGRAM OUTPUT VERSION)
  if(NOT DEFINED ${_var})
    message(FATAL_ERROR "ManPage.cmake needs -D${_var}=")
  endif()
endforeach()

execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE _help RESULT_VARIABLE _result)
if(NOT _result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed: ${_result}")
endif()
get_filename_component(_name "${PROGRAM}" NAME_WE)
string(TOUPPER "${_name}" _title)

# Text as roff reads it: backslashes escaped, hyphens as minus signs (so
# that options can be searched for and copied), and a line that would start
# with a control character made plain.
function(_roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The lines of the help; list() splits on ";", so those are kept apart.
string(REPLACE ";" "\\;" _help "${_help}")
string(REPLACE "\n" ";" _lines "${_help}")

set(_state description)
set(_description "")
set(_synopsis "")
set(_options "")
set(_footer "")
set(_item_open FALSE)
foreach(_line IN LISTS _lines)
  if(_line MATCHES "^Usage: [^ ]+ (.*)$")
    _roff(_synopsis "${CMAKE_MATCH_1}")
    set(_state blocks)
    continue()
  endif()
  if(_state STREQUAL "description")
    _roff(_text "${_line}")
    string(APPEND _description "${_text}\n")
  elseif(_state STREQUAL "blocks")
    if(_line MATCHES "^(Positionals|Options):$")
      continue()
    elseif(_line MATCHES "^      +([^ ].*)$" AND _item_open)
      # A line indented further continues the description above it.
      _roff(_text "${CMAKE_MATCH_1}")
      string(APPEND _options "${_text}\n")
    elseif(_line MATCHES "^  ([^ ].*)$")
      # An item: its name (up to two spaces), then maybe its description.
      set(_item "${CMAKE_MATCH_1}")
      if(_item MATCHES "^(.*[^ ])  +([^ ].*)$")
        _roff(_head "${CMAKE_MATCH_1}")
        _roff(_text "${CMAKE_MATCH_2}")
        string(APPEND _options ".TP\n.B ${_head}\n${_text}\n")
        set(_item_open TRUE)
      else()
        _roff(_head "${_item}")
        string(APPEND _options ".TP\n.B ${_head}\n")
        set(_item_open TRUE)
      endif()
    elseif(_line STREQUAL "")
      continue()
    else()
      set(_state footer)
    endif()
  endif()
  if(_state STREQUAL "footer")
    if(_line STREQUAL "")
      string(APPEND _footer "\n")
    elseif(_line MATCHES "^([A-Z][a-z ]*): (.)(.*)$")
      string(TOUPPER "${CMAKE_MATCH_1}" _section)
      string(TOUPPER "${CMAKE_MATCH_2}" _first)
      _roff(_text "${_first}${CMAKE_MATCH_3}")
      string(APPEND _footer ".SH ${_section}\n${_text}\n")
    else()
      _roff(_text "${_line}")
      string(APPEND _footer "${_text}\n")
    endif()
  endif()
endforeach()

# NAME: the program and the first sentence of the description.
string(REGEX REPLACE "\n" " " _summary "${_description}")
string(REGEX REPLACE "^([^.]*[^ ]).*" "\\1" _summary "${_summary}")
string(REGEX REPLACE "\\\\-" "-" _summary "${_summary}")
string(REGEX REPLACE " \\(.*" "" _summary "${_summary}")
string(SUBSTRING "${_summary}" 0 1 _first)
string(SUBSTRING "${_summary}" 1 -1 _rest)
string(TOLOWER "${_first}" _first)
_roff(_summary "${_first}${_rest}")

file(WRITE "${OUTPUT}"
  ".TH ${_title} 1 \"\" \"${_name} ${VERSION}\" \"User Commands\"\n"
  ".SH NAME\n${_name} \\- ${_summary}\n"
  ".SH SYNOPSIS\n.B ${_name}\n${_synopsis}\n"
  ".SH DESCRIPTION\n${_description}"
  ".SH OPTIONS\n${_options}"
  "${_footer}")
