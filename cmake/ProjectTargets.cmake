# Usage requirements that every target of the project links instead of
# directory-wide settings; included by the program's build and by the
# loader's fuzz build.
#   voz_source_root: headers are included from the source root, as
#                    "puzzle/Puzzle.h", "mesh/Mesh.h" and so on.
#   voz_warnings:    the compiler warnings, for the project's own sources.
include_guard(GLOBAL)

add_library(voz_source_root INTERFACE)
target_include_directories(voz_source_root INTERFACE ${CMAKE_CURRENT_LIST_DIR}/..)

add_library(voz_warnings INTERFACE)
target_compile_options(voz_warnings INTERFACE -Wall -Wextra)

# The links of one target of the project: those it names, and the usage
# requirements that every target takes privately: the source root, the
# warnings, and voz_sanitizers (which each build that includes this file
# defines: instrumenting or empty).
#   voz_target_links(target [PUBLIC libs...] [PRIVATE libs...] [INTERFACE libs...])
function(voz_target_links target)
  if(ARGN)
    target_link_libraries(${target} ${ARGN})
  endif()
  target_link_libraries(${target} PRIVATE voz_source_root voz_warnings voz_sanitizers)
endfunction()
