// Drawing one frame of the puzzle, picking the face under the mouse by
// selection-mode drawing, and the animated fifth-turn. OpenGL 1.1 immediate
// mode with GLU; every call needs a current GL context.
#pragma once

#include <cstdint>

#include "puzzle/Puzzle.h"

// View state, written by the input handling.
extern float ViewAngleX;  // degrees about x
extern float ViewAngleY;  // degrees about y
extern float SpinStep;    // radians per frame about x
extern float ViewScale;   // stays 1
extern bool PickMode;     // true only while PickFace draws for selection

constexpr unsigned RingPickName = 99;

// The height of the rendering window's client area in pixels, which turns a
// client row into a GL window row for picking. The window code keeps it up
// to date from its client rectangle and every size message; until then it
// is 600.
extern int PickClientHeight;

// The view drag: while true, mouse movement rotates the view. A press
// starts it and a release ends it (the input handling); PickFace ends it
// when the press hit a face, before the turn starts.
extern bool Dragging;

// A sticker byte that is no colour index (outside 1..12, which only a foreign
// position file brings in) is drawn in this grey.
constexpr TColour UnknownStickerColour{128, 128, 128};

// The turn in progress: TurnDegreesLeft is 0 when idle, else the signed
// degrees still to show (+ counter-clockwise seen from outside the face).
extern int32_t ActiveTurnFace;
extern int32_t TurnDegreesLeft;

// The hit count that the last PickFace's selection pass reported: negative
// if its selection buffer overflowed, which the names drawn rule out.
extern int32_t PickHitCount;

void DrawScene();
// Picks the sticker nearest the eye under client point (x, y); a centre
// sticker ends the view drag and starts its face's turn.
void PickFace(int32_t x, int32_t y, uint32_t buttonState);
// Starts a fifth-turn of face (1..12; any other face is ignored): +72 degrees
// for the left button alone, -72 for any other key state.
void StartTurn(int32_t face, uint32_t buttonState);
void AdvanceTurn();
