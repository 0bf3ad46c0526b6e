// Push buttons and fonts.
//
// Provides: the predefined "BUTTON" class and its procedure (WM_SETFONT),
// CreateFontA and DeleteObject; a font is a family (sans, serif or fixed,
// by its Win32 face name), bold, italic and a size, which the toolkit's
// button takes on (platform/fltk/ToolkitButtons.cpp). Does not provide: the
// button itself, button styles other than push buttons, owner drawing,
// bitmaps on buttons, or fonts other than the toolkit's sans, serif and
// fixed faces.
#include "platform/core/Core.h"
#include "platform/fltk/Toolkit.h"

#include <strings.h>

#include <set>

struct LayerFont : LayerFontChoice {};

namespace {
LRESULT CALLBACK ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

const LayerClass ButtonClass{"BUTTON", ButtonProcedure, 0, nullptr, nullptr, 0, nullptr};
std::set<LayerFont*> LiveFonts;

// Win32 heights: negative is the character height, positive the cell
// height, which has about a fifth of internal leading; 0 is the default.
std::optional<int> PixelSizeOf(int height) {
  if (height < 0) return -height;
  if (height > 0) return height * 4 / 5;
  return std::nullopt;
}

LayerFontFamily FamilyNamed(LPCSTR name) {
  if (name && (strncasecmp(name, "Courier", 7) == 0 || strcasecmp(name, "Consolas") == 0))
    return LayerFontFamily::Fixed;
  if (name && strncasecmp(name, "Times", 5) == 0) return LayerFontFamily::Serif;
  return LayerFontFamily::Sans;  // MS Sans Serif, Arial, Tahoma, Segoe UI and the rest
}

LRESULT CALLBACK ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_SETFONT || !LayerFindWindow(window))
    return DefWindowProcA(window, message, wParam, lParam);
  LayerSetButtonFont(window, reinterpret_cast<const LayerFont*>(wParam), LOWORD(lParam));
  return 0;
}

}  // namespace

const LayerClass& LayerButtonClass() { return ButtonClass; }

HFONT CreateFontA(int height, int, int, int, int weight, DWORD italic, DWORD, DWORD, DWORD,
                  DWORD, DWORD, DWORD, DWORD, LPCSTR faceName) {
  LayerFont* font = new LayerFont;
  font->family = FamilyNamed(faceName);
  font->bold = weight >= 700;
  font->italic = italic != 0;
  font->pixelSize = PixelSizeOf(height);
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
