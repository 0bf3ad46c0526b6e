// The connection to the X server, opened once for the whole layer.
//
// Provides: LayerDisplayAvailable, PreparePlatform, LayerPumpEvents; a failed
// request leaves the program running. Does not provide: more than one
// display or screen; a lost connection ends the process as FLTK ends it.
#include "platform/fltk/Layer.h"
#include "platform/StartUp.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <cstdio>

namespace {
enum class DisplayState { Unknown, Open, Missing };
DisplayState State = DisplayState::Unknown;

// A request can fail through no fault of the program: the focus given to a
// window that the window manager minimises at that moment fails with
// BadMatch, a request about a window it has just destroyed with BadWindow.
// Xlib's own handler would end the process for either; FLTK sets one that
// carries on only when it opens the display itself.
int IgnoreFailedRequest(Display*, XErrorEvent*) { return 0; }
}  // namespace

bool LayerDisplayAvailable() {
  if (State == DisplayState::Unknown) {
    // FLTK ends the process when it cannot open a display, so the layer opens
    // it first and hands the connection over.
    XSetErrorHandler(IgnoreFailedRequest);
    Display* display = XOpenDisplay(nullptr);
    State = display ? DisplayState::Open : DisplayState::Missing;
    if (display) {
      fl_open_display(display);
      LayerWatchFocus();
    }
  }
  return State == DisplayState::Open;
}

bool PreparePlatform() {
  if (LayerDisplayAvailable()) return true;
  const char* name = XDisplayName(nullptr);
  if (name && *name)
    std::fprintf(stderr, "Cannot open the X display \"%s\".\n", name);
  else
    std::fprintf(stderr, "Cannot open an X display: DISPLAY is not set.\n");
  return false;
}

void LayerPumpEvents() {
  if (State == DisplayState::Open) Fl::check();
}
