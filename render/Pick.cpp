// Picking the face under a mouse press by drawing the scene once in
// selection mode through a one-pixel pick region; a face hit ends the view
// drag and starts its turn.
#include "mesh/Mesh.h"
#include "platform/GL.h"
#include "render/Render.h"

bool Dragging = false;
int32_t PickHitCount = 0;
int PickClientHeight = 600;

namespace {

constexpr GLsizei SelectionBufferSize = 2300;
// GL keeps the address of the selection buffer after a pick, so the buffer
// lives as long as the program instead of on one call's stack.
GLuint SelectionBuffer[SelectionBufferSize];

constexpr double PickFieldOfView = 45.0;
constexpr double PickNear = 0.1;
constexpr double PickFar = 100.0;

// A hit record is its name count, the minimum and maximum depth, then the
// names with the top of the stack last. The record with the smallest minimum
// depth is the sticker nearest the eye under the pointer, the one the user
// sees and means: a centre names its face, a ring sticker nothing (0).
uint32_t ChosenFace(GLint hits) {
  uint32_t chosen = RingPickName;
  GLuint nearest = 0;
  bool found = false;
  GLint at = 0;
  for (GLint record = 0; record < hits; ++record) {
    const GLint next = at + 3 + static_cast<GLint>(SelectionBuffer[at]);
    if (next > SelectionBufferSize) break;
    const GLuint depth = SelectionBuffer[at + 1];
    if (next > at + 3 && (!found || depth < nearest)) {
      chosen = SelectionBuffer[next - 1];
      nearest = depth;
      found = true;
    }
    at = next;
  }
  return IsMeshFace(static_cast<int>(chosen)) ? chosen : 0;
}

// gluPickMatrix wants the window row, which GL counts upwards from the
// bottom of the client area whatever the viewport; the mouse row counts
// downwards from its top.
double WindowRow(int32_t clientRow) { return static_cast<double>(PickClientHeight - 1 - clientRow); }

}  // namespace

void PickFace(int32_t x, int32_t y, uint32_t buttonState) {
  PickMode = true;
  glRenderMode(GL_RENDER);
  glSelectBuffer(SelectionBufferSize, SelectionBuffer);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(0);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluPickMatrix(static_cast<double>(x), WindowRow(y), 1.0, 1.0, viewport);
  const GLint height = viewport[3] > 0 ? viewport[3] : 1;
  gluPerspective(PickFieldOfView, static_cast<double>(viewport[2]) / height, PickNear, PickFar);
  glMatrixMode(GL_MODELVIEW);
  DrawScene();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  PickHitCount = glRenderMode(GL_RENDER);
  if (PickHitCount != 0) {
    if (const uint32_t face = ChosenFace(PickHitCount)) {
      Dragging = false;
      StartTurn(static_cast<int32_t>(face), buttonState);
    }
  }
  glMatrixMode(GL_MODELVIEW);
  PickMode = false;
}
