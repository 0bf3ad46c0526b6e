// The rendering window's mouse and key actions: face turns by clicks, view
// rotation by drags, the spin keys and the reset key.
#pragma once

#include "platform/Win32.h"

// A left or right button press: records the position, starts a view drag
// and, when no turn is running, picks the face under the pointer.
void Press(WPARAM keyState, LPARAM position);

// Mouse movement: while dragging, turns the view half a degree per pixel.
void DragMovement(LPARAM position);

// The key actions of a key-down (auto-repeats included): A and D change the
// spin, space resets the puzzle.
void KeyActions(WPARAM key);

// Ends the view drag: a left or right button release. A press that the
// pick turned into a face turn has ended it already.
void EndViewDrag();
