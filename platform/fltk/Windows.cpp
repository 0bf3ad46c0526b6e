// Windows: creation, destruction, showing, focus and window data.
//
// Provides: CreateWindowExA (top-level windows and "BUTTON" children; the
// create message with a CREATESTRUCTA is sent before it returns),
// DestroyWindow, ShowWindow, SetForegroundWindow, SetFocus, GetFocus (the
// focus record follows SetFocus and the window manager's activation,
// LayerNoteActivation),
// GetClientRect, AdjustWindowRectEx (X11 puts no frame inside the window, so
// the rectangle stays as it is), SetWindowPos (position and size only; the
// stacking order stays), Set/GetWindowLongPtrA for GWLP_USERDATA,
// EnableWindow, IsWindowEnabled, IsWindowVisible, and the mouse capture:
// SetCapture and ReleaseCapture, with WM_CAPTURECHANGED sent to the window
// that loses it, and posted when it goes with the focus (LayerFocusLeft). A
// top-level window whose class has CS_OWNDC is an OpenGL window, any other
// an FLTK double-buffered window, with its class's icon (the program's name
// in WM_CLASS comes with the display, Display.cpp). Does not provide: owned or child windows
// other than buttons, other window-long indexes, WM_MOVE, WM_SETFOCUS or
// WM_KILLFOCUS, GetCapture.
#include "platform/fltk/Layer.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <chrono>

namespace {
HWND FocusWindow = nullptr;
HWND CaptureWindow = nullptr;

Fl_Window* NewTopLevel(HWND window, const LayerClass& windowClass, int x, int y, int w, int h,
                       LPCSTR title) {
  if (w == CW_USEDEFAULT) w = 320;
  if (h == CW_USEDEFAULT) h = 240;
  bool placed = x != CW_USEDEFAULT;
  if (!placed) x = y = 0;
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

void DeleteWidget(LayerWindow& record) {
  if (!record.widget) return;
  if (!record.IsTopLevel() && record.widget->parent()) record.widget->parent()->remove(record.widget);
  record.widget->hide();
  Fl::delete_widget(record.widget);
  record.widget = nullptr;
  if (LayerEventDepth == 0) Fl::do_widget_deletion();
  XFlush(fl_display);  // the window is gone from the screen when the call returns
}

void DestroyTree(HWND window) {
  SendMessageA(window, WM_DESTROY, 0, 0);
  for (HWND child : LayerChildWindows(window)) DestroyTree(child);
  LayerForgetMessagesOf(window);
  LayerDropDeviceContext(window);
  DeleteWidget(*window);
  if (FocusWindow == window) FocusWindow = nullptr;
  if (CaptureWindow == window) CaptureWindow = nullptr;
  LayerRemoveWindow(window);
}

// A shown window is on the screen once the window manager has mapped it;
// the wait is bounded in case it never does.
void WaitUntilViewable(Window native) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!LayerViewable(native) && std::chrono::steady_clock::now() < deadline) Fl::wait(0.01);
}

// Windows that stay on top are raised above one just shown; a window
// manager keeps them there itself, but without one nobody else would.
void RaiseTopmostWindows() {
  for (HWND window : LayerTopLevelWindows()) {
    Window native = LayerNativeWindow(window);
    if (native && (window->exStyle & WS_EX_TOPMOST)) XRaiseWindow(fl_display, native);
  }
}

void ShowTopLevel(HWND window, Fl_Window* toolkit) {
  bool wasShown = toolkit->shown() && toolkit->visible();
  LayerPrepareNativeWindow(window);
  LayerPrepareWindowManagerHints();
  // The window manager reads a window's type and decorations when it takes
  // the window on; holding the server until the hints are set makes it read
  // them, not what was there a moment before.
  XGrabServer(fl_display);
  toolkit->show();
  LayerApplyWindowManagerHints(window);
  XUngrabServer(fl_display);
  RaiseTopmostWindows();
  LayerRebindCurrentContext(window);
  if (wasShown) return;
  WaitUntilViewable(LayerNativeWindow(window));
  SendMessageA(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(toolkit->w(), toolkit->h()));
}
}  // namespace

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  const LayerClass* windowClass = LayerFindClass(className);
  if (LayerEnter(LayerCall::CreateWindowExA) || !windowClass || !LayerDisplayAvailable())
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
    DestroyTree(window);
    return nullptr;
  }
  if (style & WS_VISIBLE) ShowWindow(window, SW_SHOW);
  return window;
}

BOOL DestroyWindow(HWND window) {
  if (LayerEnter(LayerCall::DestroyWindow) || !LayerFindWindow(window)) return FALSE;
  DestroyTree(window);
  return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
  LayerWindow* record = LayerFindWindow(window);
  if (LayerEnter(LayerCall::ShowWindow) || !record || !record->widget) return FALSE;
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

BOOL SetForegroundWindow(HWND window) {
  Window native = LayerNativeWindow(window);
  if (LayerEnter(LayerCall::SetForegroundWindow) || !native) return FALSE;
  LayerRequestActivation(window);
  XRaiseWindow(fl_display, native);
  RaiseTopmostWindows();
  XFlush(fl_display);
  return TRUE;
}

HWND SetFocus(HWND window) {
  LayerWindow* record = LayerFindWindow(window);
  if (LayerEnter(LayerCall::SetFocus) || !record || !record->widget) return nullptr;
  HWND previous = FocusWindow;
  FocusWindow = window;
  // A frame window hands the focus on to its first child that takes it.
  if (!record->widget->take_focus()) Fl::focus(record->widget);
  HWND topLevel = record->IsTopLevel() ? window : record->parent;
  Window native = LayerNativeWindow(topLevel);
  if (LayerViewable(native)) {
    XSetInputFocus(fl_display, native, RevertToParent, CurrentTime);
    RaiseTopmostWindows();
    XFlush(fl_display);
  }
  return previous;
}

HWND GetFocus() { return FocusWindow; }

HWND SetCapture(HWND window) {
  HWND previous = CaptureWindow;
  if (!LayerFindWindow(window)) return previous;
  CaptureWindow = window;
  if (previous && previous != window)
    SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return previous;
}

BOOL ReleaseCapture() {
  HWND previous = CaptureWindow;
  CaptureWindow = nullptr;
  if (previous) SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

void LayerFocusLeft(HWND topLevel) {
  LayerWindow* record = LayerFindWindow(CaptureWindow);
  if (!record || (CaptureWindow != topLevel && record->parent != topLevel)) return;
  HWND lost = CaptureWindow;
  CaptureWindow = nullptr;
  LayerPostMessage(lost, WM_CAPTURECHANGED, 0, 0);
}

void LayerNoteActivation(HWND window) {
  LayerWindow* focused = LayerFindWindow(FocusWindow);
  if (FocusWindow != window && !(focused && focused->parent == window)) FocusWindow = window;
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

BOOL EnableWindow(HWND window, BOOL enable) {
  LayerWindow* record = LayerFindWindow(window);
  if (!record) return FALSE;
  BOOL wasDisabled = (record->style & WS_DISABLED) != 0;
  if (enable) {
    record->style &= ~WS_DISABLED;
    if (record->widget) record->widget->activate();
  } else {
    record->style |= WS_DISABLED;
    if (record->widget) record->widget->deactivate();
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
  LayerWindow* record = LayerFindWindow(window);
  return record && !(record->style & WS_DISABLED);
}
