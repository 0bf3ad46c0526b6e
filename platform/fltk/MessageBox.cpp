// Message boxes, on FLTK's own alert box.
//
// Provides: MessageBoxA: the caption, the text, an error icon for
// MB_ICONERROR and an OK button; the box takes the keyboard focus once it is
// on the screen, Enter, Escape and the close box dismiss it too, and it
// returns IDOK. The box is task-modal whatever the type says:
// every window of the layer is disabled while it is open, and the box runs
// until it is hidden, with no wait for its first expose, so a box hidden or
// closed before it is drawn still returns. It is at least 410 pixels wide,
// room for the program's captions beside the window manager's buttons, and
// grows with its text. With no display it writes "caption: text" to
// standard error instead. Does not provide: button sets other than OK, other
// icons, owner windows, or a box inside a box (a second box while one is
// open returns IDOK at once).
#include "platform/fltk/Layer.h"

#include <FL/Fl.H>
#include <FL/Fl_Widget.H>
#include <FL/Fl_Window.H>
#include <FL/fl_ask.H>
#include <FL/x.H>

#include <cstdio>

namespace {
// The alert box's icon is FLTK's "!" square; an error shows it in red.
void StyleIcon(bool error) {
  Fl_Widget* icon = fl_message_icon();
  icon->color(error ? FL_RED : FL_WHITE);
  icon->labelcolor(error ? FL_WHITE : FL_BLUE);
}

// Without a window manager nobody gives a new window the keyboard focus,
// so the box takes it once it is on the screen. The check repeats only
// while the box is up.
void FocusTheBoxOnceViewable(void*) {
  Fl_Window* box = Fl::modal();
  if (!box || !box->shown()) return;
  if (!LayerViewable(fl_xid(box))) return Fl::repeat_timeout(0.02, FocusTheBoxOnceViewable);
  XSetInputFocus(fl_display, fl_xid(box), RevertToParent, CurrentTime);
}

void RunBox(LPCSTR text, LPCSTR caption, bool errorIcon) {
  StyleIcon(errorIcon);
  // Placed by the window manager like any dialog, not under the pointer,
  // where the panel that stays on top could cover it.
  fl_message_hotspot(0);
  fl_message_title(caption ? caption : "");
  const char* closeLabel = fl_close;
  fl_close = "OK";
  Fl::add_timeout(0.0, FocusTheBoxOnceViewable);
  fl_alert("%s", text);
  Fl::remove_timeout(FocusTheBoxOnceViewable);
  fl_close = closeLabel;
}
}  // namespace

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (LayerMessageBoxSpy) return LayerMessageBoxSpy(owner, text, caption, type);
  if (!text) text = "";
  if (!LayerDisplayAvailable()) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text);
    return IDOK;
  }
  LayerBeginModal();
  RunBox(text, caption, (type & 0xF0) == MB_ICONERROR);
  LayerEndModal();
  return IDOK;
}
