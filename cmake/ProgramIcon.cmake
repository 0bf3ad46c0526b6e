# The program's icon for the Linux layer, which serves it as the icon
# resource that the Windows .exe carries (app/Resources.h): the committed
# PNGs of data/icons as byte arrays in a generated source, written when the
# build is configured (again whenever a PNG changes).
#   voz_program_icon_source(output-variable)
function(voz_program_icon_source output)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/ProgramIcon.cpp)
  set(text "// Generated from data/icons by cmake/ProgramIcon.cmake.\n")
  string(APPEND text "#include \"platform/core/Core.h\"\n\n")
  set(entries "")
  foreach(size 16 32 48 64 128)
    set(png ${PROJECT_SOURCE_DIR}/data/icons/hicolor/${size}x${size}/apps/vozididudira.png)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${png})
    file(READ ${png} hex HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(APPEND text "static const unsigned char Png${size}[] = {${bytes}};\n")
    string(APPEND entries "    {Png${size}, sizeof Png${size}},\n")
  endforeach()
  string(APPEND text "\nconst LayerIconImage LayerProgramIconImages[] = {\n${entries}};\n")
  string(APPEND text "const int LayerProgramIconImageCount = sizeof LayerProgramIconImages / sizeof LayerProgramIconImages[0];\n")
  file(CONFIGURE OUTPUT ${source} CONTENT "${text}" @ONLY)
  set(${output} ${source} PARENT_SCOPE)
endfunction()
