// The connection to the X server, opened once for the whole layer.
//
// Provides: LayerDisplayAvailable, PreparePlatform, LayerPumpEvents. Does not
// provide: more than one display or screen; a lost connection ends the
// process as FLTK ends it.
#include "platform/fltk/Layer.h"
#include "platform/StartUp.h"

#include <FL/Fl.H>
#include <FL/x.H>

#include <cstdio>

namespace {
enum class DisplayState { Unknown, Open, Missing };
DisplayState State = DisplayState::Unknown;
}  // namespace

bool LayerDisplayAvailable() {
  if (State == DisplayState::Unknown) {
    // FLTK ends the process when it cannot open a display, so the layer opens
    // it first and hands the connection over.
    Display* display = XOpenDisplay(nullptr);
    State = display ? DisplayState::Open : DisplayState::Missing;
    if (display) fl_open_display(display);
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
