# The offscreen GL context of tests/support/OffscreenGL.h, shared by the
# render tests and benchmarks: include() this, then link offscreen_gl.
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
if(NOT TARGET offscreen_gl)
  add_library(offscreen_gl STATIC ${CMAKE_CURRENT_LIST_DIR}/OffscreenGL.cpp)
  target_link_libraries(offscreen_gl PUBLIC app OpenGL::EGL OpenGL::GL OpenGL::GLU)
endif()
