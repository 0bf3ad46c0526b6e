// The FLTK push button behind a "BUTTON" window.
//
// Provides: LayerNewButton and LayerSetButtonFont (FLTK's Helvetica,
// Times or Courier face). Return presses the focused button, as a dialog's
// focused button is pressed; Space and the access letter are FLTK's own. A
// click of an enabled button is posted to its parent as WM_COMMAND. Does
// not provide: the button's class or procedure, or fonts as objects
// (platform/core/Buttons.cpp).
#include "platform/fltk/Fltk.h"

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


Fl_Font FaceOf(const LayerFontChoice* font) {
  if (!font) return FL_HELVETICA;
  Fl_Font face = font->family == LayerFontFamily::Fixed   ? FL_COURIER
                 : font->family == LayerFontFamily::Serif ? FL_TIMES
                                                          : FL_HELVETICA;
  if (font->bold) face += FL_BOLD;
  if (font->italic) face += FL_ITALIC;
  return face;
}
}  // namespace

bool LayerNewButton(HWND button, HWND parent, int x, int y, int w, int h, LPCSTR caption,
                    bool visible) {
  Fl_Window* frame = LayerToolkitWindow(parent);
  if (!frame) return false;
  auto* widget = new LayerButton(x, y, w, h);
  widget->copy_label(caption ? caption : "");
  widget->callback(Clicked, button);
  frame->add(widget);  // children keep their creation order, which is the tab order
  if (!visible) widget->hide();
  LayerKeepToolkitRecord(button, widget);
  return true;
}

void LayerSetButtonFont(HWND button, const LayerFontChoice* font, bool redraw) {
  Fl_Widget* widget = LayerToolkitWidget(button);
  if (!widget) return;
  widget->labelfont(FaceOf(font));
  widget->labelsize(font && font->pixelSize ? *font->pixelSize : FL_NORMAL_SIZE);
  if (redraw) widget->redraw();
}
