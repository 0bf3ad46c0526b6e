// The FLTK windows behind top-level layer windows.
//
// Provides: LayerNewTopLevel: window classes that turn toolkit events,
// resizes, expose and the window manager's close request into messages of
// their HWND, each keeping whether it is minimised; LayerDecodePng for
// their icons; the context an OpenGL window holds (LayerPrepareGlWindow,
// LayerLendContext, LayerWithdrawContext); and, for these windows and their
// buttons, LayerDeleteToolkitWindow, LayerToolkitVisible, LayerShowChild,
// LayerHideToolkitWindow, LayerToolkitBox, LayerPlaceToolkitWindow and
// LayerEnableToolkitWindow. Does not provide: the translation of input
// events (Input.cpp), any window-manager hint (WindowManager.cpp), or
// drawing of the window's contents; GL windows are drawn by the program
// through its own context, frame windows by their FLTK children.
#include "platform/fltk/Fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/Fl_PNG_Image.H>
#include <FL/x.H>

#include <list>
#include <type_traits>

// A picture decoded for the icons of windows.
struct LayerPicture : Fl_PNG_Image {
  using Fl_PNG_Image::Fl_PNG_Image;
};

namespace {
// The common part of both kinds of top-level window.
template <class ToolkitBase>
class LayerTopLevel : public ToolkitBase {
 public:
  LayerTopLevel(HWND owner, const LayerTopLevelRequest& request);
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
LayerTopLevel<ToolkitBase>::LayerTopLevel(HWND owner, const LayerTopLevelRequest& request)
    : ToolkitBase(request.x, request.y, request.w, request.h), Owner(owner) {
  this->force_position(request.placed);
  this->copy_label(request.title ? request.title : "");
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

// The icons, resizing and background of a new top-level window. A sizeable
// window goes as small as the window manager lets it (X has no window of
// size 0), not down to FLTK's 100 x 100 only.
void Style(Fl_Window& window, const LayerTopLevelRequest& request) {
  window.end();
  std::vector<const Fl_RGB_Image*> icon(request.icon.begin(), request.icon.end());
  if (!icon.empty()) window.icons(icon.data(), static_cast<int>(icon.size()));
  if (request.sizeable) {
    window.resizable(&window);
    window.size_range(1, 1);
  } else {
    window.size_range(request.w, request.h, request.w, request.h);
  }
  if (request.buttonFace) window.color(FL_BACKGROUND_COLOR);
}
}  // namespace

const LayerPicture* LayerDecodePng(const unsigned char* png, unsigned size) {
  static std::list<LayerPicture> pictures;  // stable addresses
  pictures.emplace_back(nullptr, png, static_cast<int>(size));
  if (pictures.back().w() > 0) return &pictures.back();
  pictures.pop_back();
  return nullptr;
}

void LayerNewTopLevel(HWND window, const LayerTopLevelRequest& request) {
  LayerWatchFocus();
  Fl_Window* toolkit;
  if (request.gl)
    toolkit = new LayerGlWindow(window, request);
  else
    toolkit = new LayerFrameWindow(window, request);
  Style(*toolkit, request);
  LayerKeepToolkitRecord(window, toolkit);
}

void LayerPrepareGlWindow(HWND window, const LayerVisual& visual) {
  auto* toolkit = dynamic_cast<LayerGlWindow*>(LayerToolkitWindow(window));
  if (toolkit && !toolkit->shown()) LayerMakeNativeWindow(toolkit, visual);
}

void LayerLendContext(HWND window, const LayerGlxContext* context) {
  if (auto* toolkit = dynamic_cast<LayerGlWindow*>(LayerToolkitWindow(window)))
    toolkit->context(context ? context->glx : nullptr, 0);
}

void LayerWithdrawContext(const LayerGlxContext& context) {
  for (HWND window : LayerTopLevelWindows()) {
    auto* toolkit = dynamic_cast<LayerGlWindow*>(LayerToolkitWindow(window));
    if (toolkit && toolkit->context() == context.glx) toolkit->context(nullptr, 0);
  }
}

void LayerDeleteToolkitWindow(HWND window) {
  Fl_Widget* widget = LayerToolkitWidget(window);
  if (!widget) return;
  if (widget->parent()) widget->parent()->remove(widget);
  widget->hide();
  Fl::delete_widget(widget);
  if (LayerEventDepth == 0) Fl::do_widget_deletion();
  XSync(fl_display, False);  // the window is gone from the screen, for every client, on return
  LayerForgetToolkitRecord(window);
}

bool LayerToolkitVisible(HWND window) {
  Fl_Window* toolkit = LayerToolkitWindow(window);
  if (toolkit) return toolkit->shown() && toolkit->visible();
  Fl_Widget* widget = LayerToolkitWidget(window);
  return widget && widget->visible_r();
}

void LayerShowChild(HWND window) {
  if (Fl_Widget* widget = LayerToolkitWidget(window)) widget->show();
}

void LayerHideToolkitWindow(HWND window) {
  if (Fl_Widget* widget = LayerToolkitWidget(window)) widget->hide();
}

LayerBox LayerToolkitBox(HWND window) {
  Fl_Widget* widget = LayerToolkitWidget(window);
  if (!widget) return {};
  return {widget->x(), widget->y(), widget->w(), widget->h()};
}

void LayerPlaceToolkitWindow(HWND window, const LayerBox& box, bool keepSizeFixed) {
  Fl_Widget* widget = LayerToolkitWidget(window);
  if (!widget) return;
  Fl_Window* toolkit = LayerToolkitWindow(window);
  if (toolkit && keepSizeFixed) toolkit->size_range(box.w, box.h, box.w, box.h);
  widget->resize(box.x, box.y, box.w, box.h);
}

void LayerEnableToolkitWindow(HWND window, bool enabled) {
  Fl_Widget* widget = LayerToolkitWidget(window);
  if (widget && enabled)
    widget->activate();
  else if (widget)
    widget->deactivate();
}
