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
