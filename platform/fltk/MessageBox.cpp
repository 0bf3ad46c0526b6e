// Message boxes.
//
// Provides: MessageBoxA: a modal FLTK box with the caption, the text, an
// error icon for MB_ICONERROR and an OK button; it runs its own loop and
// returns IDOK when dismissed (OK, Enter, Escape or the close box). With no
// display it writes "caption: text" to standard error instead. Does not
// provide: button sets other than OK, other icons, or owner windows.
#include "platform/fltk/Layer.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <algorithm>
#include <cstdio>

namespace {
constexpr int Margin = 12, IconSize = 32, ButtonWidth = 80, ButtonHeight = 26;
// FLTK draws a left-aligned label 3 pixels in from each side of its box.
constexpr int LabelInset = 2 * 3;

void Dismiss(Fl_Widget* widget, void*) {
  Fl_Window* box = widget->as_window() ? widget->as_window() : widget->window();
  box->hide();
}

Fl_Box* NewErrorIcon() {
  auto* icon = new Fl_Box(Margin, Margin, IconSize, IconSize, "X");
  icon->box(FL_OVAL_BOX);
  icon->color(FL_RED);
  icon->labelcolor(FL_WHITE);
  icon->labelfont(FL_HELVETICA_BOLD);
  icon->labelsize(18);
  return icon;
}

void RunBox(LPCSTR text, LPCSTR caption, bool errorIcon) {
  int textWidth = 0, textHeight = 0;
  fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
  fl_measure(text, textWidth, textHeight, 0);
  textWidth += LabelInset;
  int textLeft = Margin + (errorIcon ? IconSize + Margin : 0);
  int bodyHeight = std::max(textHeight, errorIcon ? IconSize : 0);
  int width = std::max(textLeft + textWidth + Margin, ButtonWidth + 2 * Margin);
  int height = Margin + bodyHeight + Margin + ButtonHeight + Margin;

  Fl_Window box(width, height);
  box.copy_label(caption ? caption : "");
  if (errorIcon) NewErrorIcon();
  auto* message = new Fl_Box(textLeft, Margin, textWidth, bodyHeight);
  message->copy_label(text);
  message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  auto* ok = new Fl_Button((width - ButtonWidth) / 2, height - Margin - ButtonHeight, ButtonWidth,
                           ButtonHeight, "OK");
  ok->shortcut(FL_Enter);
  ok->callback(Dismiss);
  box.end();
  box.callback(Dismiss);  // Escape and the close box dismiss it too
  box.set_modal();
  box.show();
  box.wait_for_expose();
  XSetInputFocus(fl_display, fl_xid(&box), RevertToParent, CurrentTime);
  while (box.shown()) Fl::wait();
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
