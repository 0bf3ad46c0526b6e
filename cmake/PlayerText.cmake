# The text for the player, written once in data/player-text.txt and given
# to the player three ways: as README.txt in the Windows zip and in the
# documentation folder of the Debian package, and as the manual page.
#
# Its markup is plain text: a line underlined by dashes is a heading; a
# line ending in ":" followed by lines indented by four spaces is a term
# and its description; other lines, in blocks apart by blank lines, are
# paragraphs. The first paragraph, before the first heading, introduces
# the program.
include_guard(GLOBAL)

# One line of the text as a line of man(7) source: a line that would start
# with a control character starts with troff's zero-width character first.
function(voz_man_line line out_var)
  if(line MATCHES "^[.']")
    set(line "\\&${line}")
  endif()
  set(${out_var} "${line}\n" PARENT_SCOPE)
endfunction()

# The text of the line held, as man(7) source, knowing the line after it:
# a heading, a term, a line of a description or a paragraph, or a blank
# line, which begins a new paragraph.
macro(voz_man_append held next)
  if("${next}" MATCHES "^-+$")
    string(TOUPPER "${held}" heading)
    string(APPEND man ".SH ${heading}\n")
    set(paragraph_due OFF)
  elseif("${held}" MATCHES "^[^ ].*:$" AND "${next}" MATCHES "^    ")
    string(REGEX REPLACE ":$" "" term "${held}")
    string(APPEND man ".TP\n\\fB${term}\\fR\n")
    set(paragraph_due OFF)
  elseif("${held}" STREQUAL "")
    set(paragraph_due ON)
  elseif("${held}" MATCHES "^-+$")
    # the underline of a heading, written with it
  else()
    string(REGEX REPLACE "^    " "" held_text "${held}")
    if(paragraph_due)
      string(APPEND man ".PP\n")
      set(paragraph_due OFF)
    endif()
    voz_man_line("${held_text}" man_line)
    string(APPEND man "${man_line}")
  endif()
endmacro()

#   voz_player_text(INTRO_VAR BODY_VAR MAN_VAR): sets INTRO_VAR to the
#   text's first paragraph, which introduces the program, BODY_VAR to the
#   rest, and MAN_VAR to the whole as man(7) source, the introduction first
#   and then one section a heading.
function(voz_player_text intro_var body_var man_var)
  set(source ${PROJECT_SOURCE_DIR}/data/player-text.txt)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} text)
  # CMake keeps "[...]" together in a list; troff reads "\".
  if(text MATCHES "[][\\\\]")
    message(FATAL_ERROR "${source} may hold no '[', ']' or '\\'")
  endif()
  # The lines as a list: each ";" stands in for a while as "<semicolon>".
  string(REGEX REPLACE "\n$" "" trimmed "${text}")
  string(REPLACE ";" "<semicolon>" trimmed "${trimmed}")
  string(REPLACE "\n" ";" lines "${trimmed}")
  set(man "")
  set(paragraph_due OFF)
  list(POP_FRONT lines held)
  foreach(line IN LISTS lines)
    voz_man_append("${held}" "${line}")
    set(held "${line}")
  endforeach()
  voz_man_append("${held}" "")
  string(FIND "${text}" "\n\n" intro_end)
  string(SUBSTRING "${text}" 0 ${intro_end} intro)
  math(EXPR body_start "${intro_end} + 2")
  string(SUBSTRING "${text}" ${body_start} -1 body)
  string(REGEX REPLACE "\n$" "" body "${body}")
  set(${intro_var} "${intro}" PARENT_SCOPE)
  set(${body_var} "${body}" PARENT_SCOPE)
  string(REGEX REPLACE "\n$" "" man "${man}")
  string(REPLACE "<semicolon>" ";" man "${man}")
  set(${man_var} "${man}" PARENT_SCOPE)
endfunction()
