// The FLTK windows behind top-level layer windows.
//
// Provides: LayerNewTopLevel: window classes that turn toolkit events,
// resizes, expose and the window manager's close request into messages of
// their HWND; LayerDeleteWidget, for these windows and their buttons. Does not provide: the translation of input events (Input.cpp),
// any window-manager hint (WindowManager.cpp), or drawing of the window's
// contents; GL windows are drawn by the program through its own context,
// frame windows by their FLTK children.
#include "platform/fltk/Toolkit.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/x.H>

#include <type_traits>

namespace {
// The common part of both kinds of top-level window.
template <class ToolkitBase>
class LayerTopLevel : public ToolkitBase {
 public:
  LayerTopLevel(HWND owner, bool placed, int x, int y, int w, int h, const char* title);
  int handle(int event) override;
  void resize(int x, int y, int w, int h) override;
  void hide() override;

  HWND Owner;

 private:
  bool HidingOnPurpose = false;
  bool Minimised = false;
  void ReportState(int event);
  void PressActivates();
};

// A window whose class owns its device context: an OpenGL window. Its X
// window is made on the visual of its pixel format (NativeWindow.cpp); the
// program draws into it through its own context, which FLTK holds on loan
// and never deletes.
class LayerGlWindow : public LayerTopLevel<Fl_Gl_Window> {
 public:
  using LayerTopLevel::LayerTopLevel;
  // An expose asks for a paint; the program draws its frames itself, so the
  // toolkit neither makes its own context current nor swaps.
  void flush() override;
};

// Any other top-level window: a double-buffered FLTK window with children.
using LayerFrameWindow = LayerTopLevel<Fl_Double_Window>;

// The window manager's close request (its close box, Alt+F4) arrives as the
// window's callback with FL_CLOSE; Escape and other shortcuts arrive there
// too and are not close requests.
void CloseRequested(Fl_Widget*, void* data) {
  HWND window = static_cast<HWND>(data);
  if (Fl::event() == FL_CLOSE && LayerTakesInput(window))
    LayerSendReport(window, WM_CLOSE, 0, 0);
}

struct EventScope {
  EventScope() { ++LayerEventDepth; }
  ~EventScope() { --LayerEventDepth; }
};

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
  if (event == FL_PUSH) PressActivates();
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

// A press activates the window, as Win32 asks WM_MOUSEACTIVATE of it before
// the press goes to the window or to the button under the pointer. The focus
// watch reports a press on a disabled window (Input.cpp).
template <class ToolkitBase>
void LayerTopLevel<ToolkitBase>::PressActivates() {
  if (!LayerTakesInput(Owner)) return;
  const UINT press = Fl::event_button() == FL_RIGHT_MOUSE ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
  LayerSendReport(Owner, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(Owner),
                  MAKELPARAM(HTCLIENT, press));
}

// Iconifying unmaps the window without hide(): Win32 reports it as a size of
// 0 x 0, and the restore as the client size again.
template <class ToolkitBase>
void LayerTopLevel<ToolkitBase>::ReportState(int event) {
  if (event != FL_HIDE && event != FL_SHOW) return;
  if (HidingOnPurpose || !LayerFindWindow(Owner)) return;
  if (event == FL_HIDE && !Minimised) {
    Minimised = true;
    LayerSendReport(Owner, WM_SIZE, SIZE_MINIMIZED, 0);
  } else if (event == FL_SHOW && Minimised) {
    Minimised = false;
    LayerSendReport(Owner, WM_SIZE, SIZE_RESTORED, MAKELPARAM(this->w(), this->h()));
  }
}

template <class ToolkitBase>
void LayerTopLevel<ToolkitBase>::resize(int x, int y, int w, int h) {
  bool sized = w != this->w() || h != this->h();
  ToolkitBase::resize(x, y, w, h);
  if (sized && this->shown()) LayerSendReport(Owner, WM_SIZE, SIZE_RESTORED, MAKELPARAM(w, h));
}

template <class ToolkitBase>
void LayerTopLevel<ToolkitBase>::hide() {
  HidingOnPurpose = true;
  ToolkitBase::hide();
  HidingOnPurpose = false;
}

void LayerGlWindow::flush() {
  EventScope scope;
  LayerSendReport(Owner, WM_PAINT, 0, 0);
}

}  // namespace

void LayerPrepareGlWindow(HWND window, const LayerVisual& visual) {
  auto* toolkit = dynamic_cast<LayerGlWindow*>(LayerToolkitWindow(window));
  if (toolkit && !toolkit->shown()) LayerMakeNativeWindow(toolkit, visual);
}

void LayerLendContext(HWND window, GLXContext context) {
  if (auto* toolkit = dynamic_cast<LayerGlWindow*>(LayerToolkitWindow(window)))
    toolkit->context(context, 0);
}

void LayerWithdrawContext(GLXContext context) {
  for (HWND window : LayerTopLevelWindows()) {
    auto* toolkit = dynamic_cast<LayerGlWindow*>(LayerToolkitWindow(window));
    if (toolkit && toolkit->context() == context) toolkit->context(nullptr, 0);
  }
}

Fl_Window* LayerNewTopLevel(HWND owner, bool gl, bool placed, int x, int y, int w, int h,
                            const char* title) {
  LayerWatchFocus();
  if (gl) return new LayerGlWindow(owner, placed, x, y, w, h, title);
  return new LayerFrameWindow(owner, placed, x, y, w, h, title);
}

void LayerDeleteWidget(Fl_Widget* widget) {
  if (!widget) return;
  if (widget->parent()) widget->parent()->remove(widget);
  widget->hide();
  Fl::delete_widget(widget);
  if (LayerEventDepth == 0) Fl::do_widget_deletion();
  XSync(fl_display, False);  // the window is gone from the screen, for every client, on return
}
