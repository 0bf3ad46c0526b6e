// The FLTK windows behind top-level layer windows.
//
// Provides: LayerTopLevel's event, resize and hide handling, the GL window's
// expose handling, and LayerEventDepth. Does not provide: the translation of
// input events (Input.cpp) or any window-manager hint (WindowManager.cpp).
#include "platform/fltk/ToolkitWindows.h"

#include <FL/Fl.H>

#include <type_traits>

int LayerEventDepth = 0;

namespace {
// The window manager's close request (its close box, Alt+F4) arrives as the
// window's callback with FL_CLOSE; Escape and other shortcuts arrive there
// too and are not close requests.
void CloseRequested(Fl_Widget*, void* data) {
  HWND window = static_cast<HWND>(data);
  LayerWindow* record = LayerFindWindow(window);
  if (Fl::event() == FL_CLOSE && record && !(record->style & WS_DISABLED))
    SendMessageA(window, WM_CLOSE, 0, 0);
}

struct EventScope {
  EventScope() { ++LayerEventDepth; }
  ~EventScope() { --LayerEventDepth; }
};
}  // namespace

template <class ToolkitBase>
LayerTopLevel<ToolkitBase>::LayerTopLevel(HWND owner, bool placed, int x, int y, int w, int h,
                                          const char* title)
    : ToolkitBase(x, y, w, h), Owner(owner) {
  this->force_position(placed);
  this->copy_label(title ? title : "");
  this->callback(CloseRequested, owner);
}

template <class ToolkitBase>
int LayerTopLevel<ToolkitBase>::handle(int event) {
  EventScope scope;
  if (event == FL_PUSH) LayerActivateOnPress(Owner);
  int used = ToolkitBase::handle(event);
  ReportState(event);
  if (!used && LayerTranslateEvent(Owner, event)) used = 1;
  // A frame window's keys go on to FLTK's shortcut handling, so that
  // Alt+letter reaches the buttons; a GL window keeps its keys, or Escape
  // would come back as a shortcut that closes it.
  bool key = event == FL_KEYDOWN || event == FL_KEYUP;
  if (key && !std::is_same<ToolkitBase, Fl_Gl_Window>::value) used = 0;
  return used;
}

// Iconifying unmaps the window without hide(): Win32 reports it as a size of
// 0 x 0, and the restore as the client size again.
template <class ToolkitBase>
void LayerTopLevel<ToolkitBase>::ReportState(int event) {
  LayerWindow* record = LayerFindWindow(Owner);
  if (!record || HidingOnPurpose) return;
  if (event == FL_HIDE && !record->minimised) {
    record->minimised = true;
    SendMessageA(Owner, WM_SIZE, SIZE_MINIMIZED, 0);
  } else if (event == FL_SHOW && record->minimised) {
    record->minimised = false;
    SendMessageA(Owner, WM_SIZE, SIZE_RESTORED, MAKELPARAM(this->w(), this->h()));
  }
}

template <class ToolkitBase>
void LayerTopLevel<ToolkitBase>::resize(int x, int y, int w, int h) {
  bool sized = w != this->w() || h != this->h();
  ToolkitBase::resize(x, y, w, h);
  if (sized && this->shown()) SendMessageA(Owner, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w, h));
}

template <class ToolkitBase>
void LayerTopLevel<ToolkitBase>::hide() {
  HidingOnPurpose = true;
  ToolkitBase::hide();
  HidingOnPurpose = false;
}

void LayerGlWindow::flush() {
  EventScope scope;
  SendMessageA(Owner, WM_PAINT, 0, 0);
}

template class LayerTopLevel<Fl_Gl_Window>;
template class LayerTopLevel<Fl_Double_Window>;
