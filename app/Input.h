// The rendering window's mouse and key actions: face turns by clicks, view
// rotation by drags, the spin keys and the reset key.
#pragma once

#include "platform/Win32.h"

// A left or right button press in window: records the position, starts a
// view drag with the mouse captured, so that the release reaches the window
// wherever it happens, and, when no turn is running, picks the face under
// the pointer.
void Press(HWND window, WPARAM keyState, LPARAM position);

// A left or right button release: ends the view drag and the capture.
void Release();

// Mouse movement: while dragging, turns the view half a degree per pixel.
void DragMovement(LPARAM position);

// The key actions of a key-down (auto-repeats included): A and D change the
// spin, space resets the puzzle.
void KeyActions(WPARAM key);

// Ends the view drag: on a release, and when the capture went to another
// window. A press that the pick turned into a face turn has ended it already.
void EndViewDrag();
