# FLTK 1.3, found once for the whole build, as imported targets:
#   FLTK::fltk, FLTK::images (PNG and other image formats), FLTK::gl
#   (Fl_Gl_Window and gl_*).
# Debian's own CMake package of FLTK names libraries of the machine that
# built it, so the libraries are looked up here.
include_guard(GLOBAL)

find_path(FLTK_INCLUDE_DIR FL/Fl.H REQUIRED)
foreach(part fltk images gl)
  set(library fltk_${part})
  if(part STREQUAL "fltk")
    set(library fltk)
  endif()
  find_library(FLTK_${part}_LIBRARY ${library} REQUIRED)
  add_library(FLTK::${part} UNKNOWN IMPORTED)
  set_target_properties(FLTK::${part} PROPERTIES IMPORTED_LOCATION ${FLTK_${part}_LIBRARY}
                        INTERFACE_INCLUDE_DIRECTORIES ${FLTK_INCLUDE_DIR})
  if(NOT part STREQUAL "fltk")
    set_target_properties(FLTK::${part} PROPERTIES INTERFACE_LINK_LIBRARIES FLTK::fltk)
  endif()
endforeach()
