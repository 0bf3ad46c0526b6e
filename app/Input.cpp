// View and puzzle input of the rendering window.
#include "app/Input.h"

#include "app/App.h"
#include "puzzle/Puzzle.h"
#include "render/Render.h"

int32_t MouseX = 0;
int32_t MouseY = 0;

// The position of a mouse message as signed 16-bit client coordinates:
// while a button is held the window keeps receiving movement beyond its
// left and top edges, where they are negative.
#ifndef GET_X_LPARAM
#define GET_X_LPARAM(lp) (static_cast<int>(static_cast<short>(LOWORD(lp))))
#define GET_Y_LPARAM(lp) (static_cast<int>(static_cast<short>(HIWORD(lp))))
#endif

namespace {
constexpr float SpinChange = 0.1f;
constexpr float DegreesPerPixel = 0.5f;

int32_t XOf(LPARAM position) { return GET_X_LPARAM(position); }
int32_t YOf(LPARAM position) { return GET_Y_LPARAM(position); }
}  // namespace

void Press(HWND window, WPARAM keyState, LPARAM position) {
  MouseX = XOf(position);
  MouseY = YOf(position);
  Dragging = true;
  SetCapture(window);
  if (TurnDegreesLeft == 0) PickFace(MouseX, MouseY, static_cast<uint32_t>(keyState));
}

void DragMovement(LPARAM position) {
  if (!Dragging) return;
  int32_t x = XOf(position), y = YOf(position);
  ViewAngleX += static_cast<float>(x - MouseX) * DegreesPerPixel;
  ViewAngleY += static_cast<float>(y - MouseY) * DegreesPerPixel;
  MouseX = x;
  MouseY = y;
}

void KeyActions(WPARAM key) {
  if (key == 'A') SpinStep -= SpinChange;
  if (key == 'D') SpinStep += SpinChange;
  if (key == VK_SPACE) ResetStickers();
}

void Release() {
  EndViewDrag();
  ReleaseCapture();
}

void EndViewDrag() { Dragging = false; }
