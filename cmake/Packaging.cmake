# The release packages, made with cpack in a build folder: on Linux a Debian
# package of the installed tree (cpack -G DEB), on Windows a zip of the .exe
# (cpack -G ZIP). Name and version come from the project.
set(CPACK_PACKAGE_NAME vozididudira)
set(CPACK_PACKAGE_VENDOR "Vozididudira developers")
set(CPACK_PACKAGE_CONTACT "Vozididudira developers <developers@vozididudira.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive 3D dodecahedral twisty puzzle")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A twisty puzzle of twelve pentagonal faces with eleven stickers each, drawn with OpenGL. "
  "Click the centre of a face to turn it a fifth, drag to rotate the view, scramble the "
  "puzzle, and save or load positions.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME Vozididudira-${PROJECT_VERSION}-win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The GL driver that libGL loads at run time is no linked library.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri")
endif()

include(CPack)
