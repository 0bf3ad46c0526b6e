// What the toolkit side (platform/fltk/) may use of the Win32 core: the
// record behind a window handle, the window table to read it, and the one
// door through which it hands events up, as messages of a window. It calls
// no Win32 function of the core; what the core must do about an event
// (activation, focus, capture) it learns from the message, in its default
// processing (DefWindowProcA, platform/core/DefaultProcessing.cpp).
//
// Provides: LayerWindow, LayerFindWindow, LayerTakesInput,
// LayerTopLevelWindows (platform/core/WindowTable.cpp), LayerSendReport and
// LayerPostReport (platform/core/Messages.cpp). Does not provide: changing
// the table, or any other Win32 state.
#pragma once

#include "platform/core/Win32Api.h"

#include <string>
#include <vector>

// One window of the layer: its Win32 state. The HWND is a pointer to this
// record. What the toolkit keeps of the window is in a record of its own
// (platform/fltk/Fltk.h).
struct LayerWindow {
  std::string className;
  WNDPROC procedure = nullptr;
  UINT classStyle = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;
  int controlId = 0;
  LONG_PTR userData = 0;
  bool placed = false;  // created at a position of the program's, not CW_USEDEFAULT

  bool IsTopLevel() const { return !(style & WS_CHILD); }
  bool IsDisabled() const { return (style & WS_DISABLED) != 0; }
  bool IsToolWindow() const { return (exStyle & WS_EX_TOOLWINDOW) != 0; }
};

// The live window behind a handle, or null for a null, destroyed or foreign
// handle.
LayerWindow* LayerFindWindow(HWND window);

// Whether a window takes input: it and the window it belongs to are live and
// enabled. As on Win32, the children of a disabled window take none, so a
// button of a disabled panel cannot be pressed by click, key or access
// letter.
bool LayerTakesInput(HWND window);

// Every live top-level window, in creation order.
std::vector<HWND> LayerTopLevelWindows();

// The door. An event of a window goes to the window's procedure at once
// (sent: what must be handled before the toolkit goes on, such as the
// activation of a press, or a resize) or joins the queue (posted: input).
// Besides the program's own messages, the toolkit reports with these, whose
// default processing keeps the core's state:
//   WM_MOUSEACTIVATE  a mouse press in a top-level window (activation on
//                     press: it comes to the front with the keyboard focus;
//                     a disabled one does not);
//   WM_NCACTIVATE     the window manager activated the window (wParam TRUE;
//                     a disabled one, while a modal loop runs, cannot be
//                     active) or it lost the X input focus to another
//                     window (FALSE).
LRESULT LayerSendReport(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void LayerPostReport(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
