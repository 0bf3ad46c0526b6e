// The rendering window's fixed GL state and its viewport and projection for
// a client area, apart from the window so that offscreen tests and
// benchmarks draw with exactly the same set-up.
#include "app/GLState.h"

#include "platform/GL.h"
#include "render/Render.h"

void InitGL() {
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glColor3f(1.0f, 1.0f, 1.0f);
  glEnable(GL_DEPTH_TEST);
  glShadeModel(GL_SMOOTH);
  glClearDepth(1.0);
  glDepthFunc(GL_LESS);
  glEnable(GL_TEXTURE_2D);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  PickMode = false;
}

void ResizeGL(int width, int height) {
  if (height == 0) height = 1;
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluPerspective(45.0, static_cast<double>(width) / static_cast<double>(height), 1.0, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}
