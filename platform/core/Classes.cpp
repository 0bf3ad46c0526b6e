// Window classes, cursors and icons.
//
// Provides: LoadCursorA, LoadIconA (the program's own icon, resource 1 of
// the module), RegisterClassA, UnregisterClassA, and the class table the
// window file reads (LayerFindClass). The predefined class "BUTTON" is
// always there. Does not provide: class or window extra bytes, menus, system
// icons, or cursors other than the default arrow; class names compare
// without regard to case, as Win32 compares them.
#include "platform/core/Core.h"
#include "platform/fltk/Toolkit.h"

#include <strings.h>

#include <list>

struct LayerCursor {};

namespace {
LayerCursor Arrow;

std::list<LayerClass> RegisteredClasses;  // stable addresses
ATOM NextAtom = 0xC000;

LayerClass* FindRegistered(LPCSTR name) {
  for (LayerClass& entry : RegisteredClasses)
    if (strcasecmp(entry.name.c_str(), name) == 0) return &entry;
  return nullptr;
}
}  // namespace

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR cursorName) {
  return !instance && cursorName == IDC_ARROW ? &Arrow : nullptr;
}

// Decoded by the toolkit once, on the first request, and kept for as long as
// the program runs (a window copies the pictures it is given).
HICON LoadIconA(HINSTANCE instance, LPCSTR iconName) {
  static LayerIcon programIcon;
  static bool decoded = false;
  if (instance != GetModuleHandleA(nullptr) || iconName != MAKEINTRESOURCEA(1)) return nullptr;
  for (int i = 0; !decoded && i < LayerProgramIconImageCount; ++i) {
    const LayerIconImage& image = LayerProgramIconImages[i];
    if (const LayerPicture* picture = LayerDecodePng(image.png, image.size))
      programIcon.pictures.push_back(picture);
  }
  decoded = true;
  return programIcon.pictures.empty() ? nullptr : &programIcon;
}

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  if (LayerCallFails(LayerCall::RegisterClassA) || !windowClass ||
      !windowClass->lpszClassName || !windowClass->lpfnWndProc)
    return 0;
  if (FindRegistered(windowClass->lpszClassName) || LayerIsPredefinedClass(windowClass->lpszClassName))
    return 0;
  RegisteredClasses.push_back({windowClass->lpszClassName, windowClass->lpfnWndProc,
                               windowClass->style, windowClass->hbrBackground,
                               windowClass->hInstance, NextAtom++, windowClass->hIcon});
  return RegisteredClasses.back().atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
  if (LayerCallFails(LayerCall::UnregisterClassA) || !className) return FALSE;
  for (auto entry = RegisteredClasses.begin(); entry != RegisteredClasses.end(); ++entry) {
    if (strcasecmp(entry->name.c_str(), className) != 0 || entry->instance != instance) continue;
    if (LayerClassInUse(entry->name)) return FALSE;
    RegisteredClasses.erase(entry);
    return TRUE;
  }
  return FALSE;
}

bool LayerIsPredefinedClass(LPCSTR name) { return strcasecmp(name, "BUTTON") == 0; }

const LayerClass* LayerFindClass(LPCSTR name) {
  if (!name) return nullptr;
  if (LayerIsPredefinedClass(name)) return &LayerButtonClass();
  return FindRegistered(name);
}
