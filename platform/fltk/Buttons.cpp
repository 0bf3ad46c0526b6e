// Push buttons and fonts.
//
// Provides: the predefined "BUTTON" class and its procedure (WM_SETFONT),
// LayerNewButton (Return presses the focused button), CreateFontA and
// DeleteObject. Does not provide:
// button styles other than push buttons, owner drawing, bitmaps on buttons,
// or fonts other than FLTK's sans, serif and fixed faces.
#include "platform/fltk/Layer.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <strings.h>

#include <set>

struct LayerFont {
  Fl_Font face;
  int pixelSize;
};

namespace {
LRESULT CALLBACK ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

const LayerClass ButtonClass{"BUTTON", ButtonProcedure, 0, nullptr, nullptr, 0, nullptr};
std::set<LayerFont*> LiveFonts;

// Win32 heights: negative is the character height, positive the cell
// height, which has about a fifth of internal leading; 0 is the default.
int PixelSizeOf(int height) {
  if (height < 0) return -height;
  if (height > 0) return height * 4 / 5;
  return FL_NORMAL_SIZE;
}

Fl_Font FaceNamed(LPCSTR name) {
  if (name && (strncasecmp(name, "Courier", 7) == 0 || strcasecmp(name, "Consolas") == 0))
    return FL_COURIER;
  if (name && strncasecmp(name, "Times", 5) == 0) return FL_TIMES;
  return FL_HELVETICA;  // MS Sans Serif, Arial, Tahoma, Segoe UI and the rest
}

void Clicked(Fl_Widget*, void* data) {
  HWND button = static_cast<HWND>(data);
  LayerWindow* record = LayerFindWindow(button);
  if (!record || (record->style & WS_DISABLED)) return;
  PostMessageA(record->parent, WM_COMMAND, MAKEWPARAM(record->controlId, BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}

void ApplyFont(Fl_Widget& widget, const LayerFont* font) {
  widget.labelfont(font ? font->face : FL_HELVETICA);
  widget.labelsize(font ? font->pixelSize : FL_NORMAL_SIZE);
}

LRESULT CALLBACK ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LayerWindow* record = LayerFindWindow(window);
  if (!record || !record->widget) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_SETFONT) {
    ApplyFont(*record->widget, reinterpret_cast<const LayerFont*>(wParam));
    if (LOWORD(lParam)) record->widget->redraw();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// A push button that Return presses while it has the focus, as a dialog's
// focused button is pressed; Space and the access letter are FLTK's own.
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

const LayerClass& LayerButtonClass() { return ButtonClass; }

Fl_Widget* LayerNewButton(HWND button, Fl_Window* parent, int x, int y, int w, int h,
                          LPCSTR caption) {
  auto* widget = new LayerButton(x, y, w, h);
  widget->copy_label(caption ? caption : "");
  widget->callback(Clicked, button);
  parent->add(widget);  // children keep their creation order, which is the tab order
  return widget;
}

HFONT CreateFontA(int height, int, int, int, int weight, DWORD italic, DWORD, DWORD, DWORD,
                  DWORD, DWORD, DWORD, DWORD, LPCSTR faceName) {
  Fl_Font face = FaceNamed(faceName);
  if (weight >= 700) face += FL_BOLD;
  if (italic) face += FL_ITALIC;
  LayerFont* font = new LayerFont{face, PixelSizeOf(height)};
  LiveFonts.insert(font);
  return font;
}

// Only fonts are objects of their own here; brushes are system colours.
BOOL DeleteObject(HGDIOBJ object) {
  auto font = LiveFonts.find(static_cast<LayerFont*>(object));
  if (font == LiveFonts.end()) return FALSE;
  delete *font;
  LiveFonts.erase(font);
  return TRUE;
}
