// Windows: creation, showing, placing and window data.
//
// Provides: CreateWindowExA (top-level windows and "BUTTON" children; the
// create message with a CREATESTRUCTA is sent before it returns),
// ShowWindow, IsWindowVisible, GetClientRect, AdjustWindowRectEx (X11 puts
// no frame inside the window, so the rectangle stays as it is), SetWindowPos
// (position and size only; the stacking order stays), and
// Set/GetWindowLongPtrA for GWLP_USERDATA. A top-level window whose class
// has CS_OWNDC is an OpenGL window, any other a double-buffered window for
// buttons, with its class's icon (the program's name in WM_CLASS comes with
// the display, platform/fltk/Display.cpp); the toolkit side makes and keeps
// the widgets behind them. Does not provide: owned or child windows other
// than buttons, other window-long indexes, WM_MOVE, the destruction of
// windows (DefaultProcessing.cpp), or focus, activation and enabling
// (Activation.cpp).
#include "platform/core/Core.h"
#include "platform/fltk/Toolkit.h"

namespace {
void NewTopLevel(HWND window, const LayerClass& windowClass, int x, int y, int w, int h,
                 LPCSTR title) {
  LayerTopLevelRequest request;
  request.gl = windowClass.style & CS_OWNDC;
  request.placed = x != CW_USEDEFAULT;
  request.sizeable = window->style & WS_THICKFRAME;
  request.buttonFace = windowClass.background == reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  request.x = request.placed ? x : 0;
  request.y = request.placed ? y : 0;
  request.w = w == CW_USEDEFAULT ? 320 : w;
  request.h = h == CW_USEDEFAULT ? 240 : h;
  request.title = title;
  if (windowClass.icon) request.icon = windowClass.icon->pictures;
  window->placed = request.placed;
  LayerNewTopLevel(window, request);
}

// A child is a button of a window that has a toolkit window.
bool BuildToolkitWindow(LayerWindow& record, const LayerClass& windowClass, int x, int y, int w,
                        int h, LPCSTR title, bool visible) {
  HWND window = &record;
  if (!record.IsTopLevel())
    return LayerIsPredefinedClass(windowClass.name.c_str()) &&
           LayerNewButton(window, record.parent, x, y, w, h, title, visible);
  NewTopLevel(window, windowClass, x, y, w, h, title);
  return true;
}

// The first show of a window reports its size once it is on the screen.
void ShowTopLevel(HWND window) {
  const bool wasShown = LayerToolkitVisible(window);
  LayerPrepareNativeWindow(window);
  LayerShowTopLevel(window);
  LayerRebindCurrentContext(window);
  if (wasShown) return;
  LayerWaitUntilOnScreen(window);
  const LayerBox box = LayerToolkitBox(window);
  SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(box.w, box.h));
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
  if (!BuildToolkitWindow(*record, *windowClass, x, y, width, height, windowName,
                          style & WS_VISIBLE))
    return nullptr;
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
  if (LayerCallFails(LayerCall::ShowWindow) || !record) return FALSE;
  BOOL wasVisible = IsWindowVisible(window);
  if (command == SW_HIDE) {
    LayerHideToolkitWindow(window);
    if (record->IsTopLevel()) LayerRebindCurrentContext(window);
  } else if (record->IsTopLevel()) {
    ShowTopLevel(window);
  } else {
    LayerShowChild(window);
  }
  return wasVisible;
}

BOOL IsWindowVisible(HWND window) {
  return LayerFindWindow(window) && LayerToolkitVisible(window);
}

BOOL GetClientRect(HWND window, RECT* rect) {
  if (!LayerFindWindow(window) || !rect) return FALSE;
  const LayerBox box = LayerToolkitBox(window);
  *rect = {0, 0, box.w, box.h};
  return TRUE;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD, BOOL, DWORD) { return rect != nullptr; }

// A window of fixed size keeps the new size fixed.
BOOL SetWindowPos(HWND window, HWND, int x, int y, int w, int h, UINT flags) {
  LayerWindow* record = LayerFindWindow(window);
  if (!record) return FALSE;
  const LayerBox now = LayerToolkitBox(window);
  LayerBox box{x, y, w, h};
  if (flags & SWP_NOMOVE) box.x = now.x, box.y = now.y;
  if (flags & SWP_NOSIZE) box.w = now.w, box.h = now.h;
  const bool fixedSize = record->IsTopLevel() && !(record->style & WS_THICKFRAME);
  LayerPlaceToolkitWindow(window, box, fixedSize);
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
