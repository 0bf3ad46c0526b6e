// Push buttons and fonts.
//
// Provides: the predefined "BUTTON" class and its procedure (WM_SETFONT),
// CreateFontA and DeleteObject. Does not provide: the FLTK button itself
// (platform/fltk/ToolkitButtons.cpp),
// button styles other than push buttons, owner drawing, bitmaps on buttons,
// or fonts other than FLTK's sans, serif and fixed faces.
#include "platform/core/Core.h"

#include <FL/Enumerations.H>
#include <FL/Fl_Widget.H>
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

}  // namespace

const LayerClass& LayerButtonClass() { return ButtonClass; }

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
