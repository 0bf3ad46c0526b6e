// Internal helpers shared by the files of the FLTK layer; not for the
// program's own code.
//
// Provides: the record behind an HWND, the toolkit widget of a window, the
// display check, the modal bracket that disables every top-level window of
// the layer, and the hooks between the window, message, input and GL files.
// Does not provide: any Win32 call of its own (those are in Win32Api.h).
#pragma once

#include "platform/fltk/Win32Api.h"

#include <X11/X.h>

#include <string>
#include <vector>

class Fl_Widget;
class Fl_Window;

// One window of the layer. The HWND is a pointer to this record.
struct LayerWindow {
  std::string className;
  WNDPROC procedure = nullptr;
  UINT classStyle = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;
  int controlId = 0;
  LONG_PTR userData = 0;
  Fl_Widget* widget = nullptr;  // Fl_Gl_Window, Fl_Double_Window or Fl_Button
  HDC deviceContext = nullptr;  // the window's own device context, once taken
  bool minimised = false;
};

// Opens the X display once, if there is one. False when there is none; the
// layer then creates no windows and shows message boxes on standard error.
bool LayerDisplayAvailable();

// The live window behind a handle, or null for a null, destroyed or foreign
// handle.
LayerWindow* LayerFindWindow(HWND window);

// The toolkit window of a top-level layer window, or null.
Fl_Window* LayerToolkitWindow(HWND window);

// The X window of a shown top-level layer window, or 0.
Window LayerNativeWindow(HWND window);

// Every live top-level window, in creation order.
std::vector<HWND> LayerTopLevelWindows();

// A modal loop is about to run: disables every top-level layer window and
// remembers which one was active. LayerEndModal enables them again and
// activates that window. Brackets nest; only the outermost one acts.
void LayerBeginModal();
void LayerEndModal();

// Queue side of the message files: appends a posted message, and drops every
// message of a window that is being destroyed.
void LayerPostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void LayerForgetMessagesOf(HWND window);

// Processes pending toolkit events without waiting.
void LayerPumpEvents();

// GL side: after a window is shown or hidden, the current context is bound
// again to the window's X drawable (or to a stand-in while it has none);
// before a window is destroyed its device context is dropped.
void LayerRebindCurrentContext(HWND window);
// Before a GL window is shown, its X window is made on the visual of its
// pixel format, so that the context fits it.
void LayerPrepareNativeWindow(HWND window);
void LayerDropDeviceContext(HWND window);

// Toolkit events of the layer's windows, turned into window messages.
// Returns true when the event was consumed.
bool LayerTranslateEvent(HWND window, int event);

// A mouse press in a top-level window brings it to the front and gives it
// the keyboard focus, as a click does on Win32, whatever then takes the
// press (the window itself or one of its buttons).
void LayerActivateOnPress(HWND window);
