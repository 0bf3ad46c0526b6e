// FLTK's alert box, behind MessageBoxA (platform/core/MessageBox.cpp).
//
// Provides: LayerRunAlertBox: the caption, the text, FLTK's "!" icon (red
// for an error) and an OK button; once on the screen the box stands above
// the windows that stay on top and takes the keyboard focus, a click on a
// disabled window brings it forward again, and Enter, Escape and the close
// box dismiss it too. It runs until it is hidden, with no wait for its first
// expose. Does not provide:
// other buttons or icons, or the modality around it (the core's).
#include "platform/fltk/Fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

namespace {
// The alert box's icon is FLTK's "!" square; an error shows it in red.
void StyleIcon(bool error) {
  Fl_Widget* icon = fl_message_icon();
  icon->color(error ? FL_RED : FL_WHITE);
  icon->labelcolor(error ? FL_WHITE : FL_BLUE);
}

// Once on the screen the box stands above the windows that stay on top
// and takes the keyboard (without a window manager nobody else would give
// it); a click on a disabled window, its activation by the window manager,
// or the keyboard found on one or one found above it after a change of the
// layer's windows brings it forward again. FLTK makes the look after each
// batch of events while the box is up, and never on a timer.
bool BoxPresented = false;

void KeepTheBoxForward(void*) {
  Fl_Window* box = Fl::modal();
  if (!box || !box->shown()) return;
  if (BoxPresented) return LayerKeepDialogForward(fl_xid(box));
  if (!LayerViewable(fl_xid(box))) return;
  BoxPresented = true;
  LayerBringDialogForward(fl_xid(box));
}
// FLTK makes the box transient for the window it last heard from, as it
// maps it; that is made the window that stays on top (the panel), so that
// the window manager takes the box on above it from the start, as Win32
// keeps a dialog of a topmost owner above it (fluxbox stacks a transient
// window with its owner, and leaves one of the rendering window below the
// panel).
void OwnedByTheTopmostWindow() {
  if (Fl_Window* topmost = LayerToolkitWindow(LayerTopmostWindow())) Fl::first_window(topmost);
}
}  // namespace

void LayerRunAlertBox(LPCSTR text, LPCSTR caption, bool errorIcon) {
  StyleIcon(errorIcon);
  // Placed by the window manager like any dialog, not under the pointer,
  // where the panel that stays on top could cover it.
  fl_message_hotspot(0);
  fl_message_title(caption ? caption : "");
  const char* closeLabel = fl_close;
  fl_close = "OK";
  BoxPresented = false;
  Fl::add_check(KeepTheBoxForward);
  OwnedByTheTopmostWindow();
  fl_alert("%s", text);
  Fl::remove_check(KeepTheBoxForward);
  LayerDialogGone();
  fl_close = closeLabel;
}
