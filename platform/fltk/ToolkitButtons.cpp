// The FLTK push button behind a "BUTTON" window.
//
// Provides: LayerNewButton. Return presses the focused button, as a
// dialog's focused button is pressed; Space and the access letter are
// FLTK's own. A click of an enabled button is posted to its parent as
// WM_COMMAND. Does not provide: the button's class or procedure, or fonts
// (platform/core/Buttons.cpp).
#include "platform/fltk/Toolkit.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>

namespace {
void Clicked(Fl_Widget*, void* data) {
  HWND button = static_cast<HWND>(data);
  LayerWindow* record = LayerFindWindow(button);
  if (!record || !LayerTakesInput(button)) return;
  LayerPostReport(record->parent, WM_COMMAND, MAKEWPARAM(record->controlId, BN_CLICKED),
                  reinterpret_cast<LPARAM>(button));
}

class LayerButton : public Fl_Button {
 public:
  using Fl_Button::Fl_Button;
  int handle(int event) override {
    bool plainReturn = (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter) &&
                       !(Fl::event_state() & (FL_SHIFT | FL_CTRL | FL_ALT | FL_META));
    if (event == FL_KEYBOARD && Fl::focus() == this && plainReturn) {
      do_callback();
      return 1;
    }
    return Fl_Button::handle(event);
  }
};
}  // namespace

Fl_Widget* LayerNewButton(HWND button, Fl_Window* parent, int x, int y, int w, int h,
                          LPCSTR caption) {
  auto* widget = new LayerButton(x, y, w, h);
  widget->copy_label(caption ? caption : "");
  widget->callback(Clicked, button);
  parent->add(widget);  // children keep their creation order, which is the tab order
  return widget;
}
