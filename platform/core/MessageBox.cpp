// Message boxes, on the toolkit's alert box (platform/fltk/AlertBox.cpp).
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
#include "platform/core/Core.h"
#include "platform/fltk/Toolkit.h"

#include <cstdio>

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  if (LayerMessageBoxSpy) return LayerMessageBoxSpy(owner, text, caption, type);
  if (!text) text = "";
  if (!LayerDisplayAvailable()) {
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", text);
    return IDOK;
  }
  LayerBeginModal();
  LayerRunAlertBox(text, caption, (type & 0xF0) == MB_ICONERROR);
  LayerEndModal();
  return IDOK;
}
