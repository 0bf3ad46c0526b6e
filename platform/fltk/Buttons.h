// Internal: push buttons of the predefined "BUTTON" class.
//
// Provides: the FLTK button of a button window. Does not provide: check
// boxes, radio buttons or any other button style; every button is a push
// button.
#pragma once

#include "platform/fltk/Win32Api.h"

class Fl_Widget;
class Fl_Window;

// A push button at (x, y) in its parent's client area. "&" in the caption
// underlines the next letter, and Alt with that letter presses the button.
// A click posts WM_COMMAND (id, BN_CLICKED) with the button as lParam to the
// parent.
Fl_Widget* LayerNewButton(HWND button, Fl_Window* parent, int x, int y, int w, int h,
                          LPCSTR caption);
