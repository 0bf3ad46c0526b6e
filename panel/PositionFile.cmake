# position_file: loading and saving the 132-byte position files, on the
# runtime's file routines. Included by panel/CMakeLists.txt and by the
# loader's fuzz build, which brings its own puzzle and fileio targets.
add_library(position_file STATIC ${CMAKE_CURRENT_LIST_DIR}/PositionFile.cpp)
voz_target_links(position_file PUBLIC puzzle fileio)
