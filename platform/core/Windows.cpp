// Windows: creation, showing, placing and window data.
//
// Provides: CreateWindowExA (top-level windows and "BUTTON" children; the
// create message with a CREATESTRUCTA is sent before it returns),
// ShowWindow, IsWindowVisible, GetClientRect, AdjustWindowRectEx (X11 puts
// no frame inside the window, so the rectangle stays as it is), SetWindowPos
// (position and size only; the stacking order stays), and
// Set/GetWindowLongPtrA for GWLP_USERDATA. A top-level window whose class
// has CS_OWNDC is an OpenGL window, any other an FLTK double-buffered
// window, with its class's icon (the program's name in WM_CLASS comes with
// the display, platform/fltk/Display.cpp). Does not provide: owned or child
// windows other than buttons, other window-long indexes, WM_MOVE, the
// destruction of windows (DefaultProcessing.cpp), or focus, activation and
// enabling (Activation.cpp).
#include "platform/core/Core.h"
#include "platform/fltk/Toolkit.h"

#include <FL/Fl_Window.H>

namespace {
Fl_Window* NewTopLevel(HWND window, const LayerClass& windowClass, int x, int y, int w, int h,
                       LPCSTR title) {
  if (w == CW_USEDEFAULT) w = 320;
  if (h == CW_USEDEFAULT) h = 240;
  bool placed = x != CW_USEDEFAULT;
  if (!placed) x = y = 0;
  window->placed = placed;
  Fl_Window* toolkit =
      LayerNewTopLevel(window, windowClass.style & CS_OWNDC, placed, x, y, w, h, title);
  toolkit->end();
  if (windowClass.icon)
    toolkit->icons(windowClass.icon->images.data(), static_cast<int>(windowClass.icon->images.size()));
  // A sizeable window goes as small as the window manager lets it (X has
  // no window of size 0), not down to FLTK's 100 x 100 only.
  if (window->style & WS_THICKFRAME) {
    toolkit->resizable(toolkit);
    toolkit->size_range(1, 1);
  } else
    toolkit->size_range(w, h, w, h);
  if (windowClass.background == reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1))
    toolkit->color(FL_BACKGROUND_COLOR);
  return toolkit;
}

bool BuildWidget(LayerWindow& record, const LayerClass& windowClass, int x, int y, int w, int h,
                 LPCSTR title) {
  HWND window = &record;
  if (!record.IsTopLevel()) {
    Fl_Window* parent = LayerToolkitWindow(record.parent);
    if (!parent || !LayerIsPredefinedClass(windowClass.name.c_str())) return false;
    record.widget = LayerNewButton(window, parent, x, y, w, h, title);
    return true;
  }
  record.widget = NewTopLevel(window, windowClass, x, y, w, h, title);
  return true;
}

// The first show of a window reports its size once it is on the screen.
void ShowTopLevel(HWND window, Fl_Window* toolkit) {
  bool wasShown = toolkit->shown() && toolkit->visible();
  LayerPrepareNativeWindow(window);
  LayerShowTopLevel(window, toolkit);
  LayerRebindCurrentContext(window);
  if (wasShown) return;
  LayerWaitUntilViewable(LayerNativeWindow(window));
  SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(toolkit->w(), toolkit->h()));
}
}  // namespace

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  const LayerClass* windowClass = LayerFindClass(className);
  if (LayerCallFails(LayerCall::CreateWindowExA) || !windowClass || !LayerDisplayAvailable())
    return nullptr;
  if ((style & WS_CHILD) && !LayerFindWindow(parent)) return nullptr;
  auto record = std::make_unique<LayerWindow>();
  record->className = windowClass->name;
  record->procedure = windowClass->procedure;
  record->classStyle = windowClass->style;
  record->style = style & ~WS_VISIBLE;
  record->exStyle = exStyle;
  record->parent = parent;
  record->controlId = static_cast<int>(reinterpret_cast<intptr_t>(menu));
  HWND window = record.get();
  if (!BuildWidget(*record, *windowClass, x, y, width, height, windowName)) return nullptr;
  if ((style & WS_CHILD) && !(style & WS_VISIBLE)) record->widget->hide();
  LayerAddWindow(std::move(record));

  CREATESTRUCTA create{param, instance, menu, parent, height, width, y, x,
                       static_cast<LONG>(style), windowName, className, exStyle};
  if (SendMessageA(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    LayerDestroyTree(window);
    return nullptr;
  }
  if (style & WS_VISIBLE) ShowWindow(window, SW_SHOW);
  return window;
}

BOOL ShowWindow(HWND window, int command) {
  LayerWindow* record = LayerFindWindow(window);
  if (LayerCallFails(LayerCall::ShowWindow) || !record || !record->widget) return FALSE;
  BOOL wasVisible = IsWindowVisible(window);
  Fl_Window* toolkit = LayerToolkitWindow(window);
  if (command == SW_HIDE) {
    record->widget->hide();
    if (toolkit) LayerRebindCurrentContext(window);
  } else if (toolkit) {
    ShowTopLevel(window, toolkit);
  } else {
    record->widget->show();
  }
  return wasVisible;
}

BOOL IsWindowVisible(HWND window) {
  LayerWindow* record = LayerFindWindow(window);
  if (!record || !record->widget) return FALSE;
  Fl_Window* toolkit = LayerToolkitWindow(window);
  if (toolkit) return toolkit->shown() && toolkit->visible();
  return record->widget->visible_r();
}

BOOL GetClientRect(HWND window, RECT* rect) {
  LayerWindow* record = LayerFindWindow(window);
  if (!record || !record->widget || !rect) return FALSE;
  *rect = {0, 0, record->widget->w(), record->widget->h()};
  return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD, BOOL, DWORD) { return rect != nullptr; }

BOOL SetWindowPos(HWND window, HWND, int x, int y, int w, int h, UINT flags) {
  LayerWindow* record = LayerFindWindow(window);
  if (!record || !record->widget) return FALSE;
  Fl_Widget* widget = record->widget;
  if (flags & SWP_NOMOVE) x = widget->x(), y = widget->y();
  if (flags & SWP_NOSIZE) w = widget->w(), h = widget->h();
  // A window of fixed size keeps the new size fixed.
  Fl_Window* toolkit = record->IsTopLevel() ? LayerToolkitWindow(window) : nullptr;
  if (toolkit && !(record->style & WS_THICKFRAME)) toolkit->size_range(w, h, w, h);
  widget->resize(x, y, w, h);
  return TRUE;
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  LayerWindow* record = LayerFindWindow(window);
  if (!record || index != GWLP_USERDATA) return 0;
  LONG_PTR previous = record->userData;
  record->userData = value;
  return previous;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  LayerWindow* record = LayerFindWindow(window);
  return record && index == GWLP_USERDATA ? record->userData : 0;
}
