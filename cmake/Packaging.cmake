# The release packages, made with cpack in a build folder: on Linux a Debian
# package of the installed tree (cpack -G DEB), on Windows a zip of the .exe
# and the player's README.txt (cpack -G ZIP). Name and version come from the
# project.
set(CPACK_PACKAGE_NAME vozididudira)
set(CPACK_PACKAGE_VENDOR "The Vozididudira developers")
set(CPACK_PACKAGE_CONTACT "The Vozididudira developers <developers@vozididudira.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive 3D dodecahedral twisty puzzle")
# The package's extended description, as apt shows it: lines of at most 80
# characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A twisty puzzle of twelve pentagonal faces with eleven stickers each,\n"
  "drawn in 3D with OpenGL. Click the centre of a face to turn it a fifth,\n"
  "drag to rotate the view, let the puzzle spin, scramble it, and bring\n"
  "every face back to a single colour.\n"
  "\n"
  "A small control panel, a separate window on top of the puzzle, saves\n"
  "and loads positions in files of 132 bytes. The program keeps no settings\n"
  "of its own.")
set(CPACK_STRIP_FILES ON)

if(WIN32)
  # The zip holds one folder named after the program and its version, so
  # that unpacking it scatters no file among the player's own.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME Vozididudira-${PROJECT_VERSION}-win64)
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
  set(CPACK_PACKAGING_INSTALL_PREFIX /Vozididudira-${PROJECT_VERSION})
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  # A game, installed in /usr/games (app/CMakeLists.txt).
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # The GL driver that libGL loads at run time is no linked library.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1-mesa-dri")
  # The file dialogs load GTK 2 by name and fall back to FLTK's own chooser
  # without it.
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgtk2.0-0")

  # The documentation folder: the copyright (Debian's machine-readable
  # format), the changelog of this native package, its top entry made from
  # the project's version and release date, the text for the player
  # (data/CMakeLists.txt) and the developers' README, to both of which the
  # manual page points.
  set(doc_dir ${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_PACKAGE_NAME})
  execute_process(COMMAND env LC_ALL=C date -u -R -d ${VOZ_RELEASE_DATE}
    OUTPUT_VARIABLE VOZ_RELEASE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  configure_file(data/changelog.in changelog @ONLY)
  execute_process(COMMAND gzip -9nc changelog WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES data/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz
    ${CMAKE_CURRENT_BINARY_DIR}/data/README.txt README.md DESTINATION ${doc_dir})
endif()

include(CPack)
