// Top-level layer windows and the window manager: showing a window with its
// hints, bringing it to the front, and the X input focus.
//
// Provides: LayerShowTopLevel, LayerBringToFront, LayerGiveInputFocus,
// LayerBringDialogForward (a dialog or box above the rest),
// LayerKeepDialogForward. Activation requests carry the time
// of the user's last event, or before any, a time from the X server: time 0
// asks for no activation, which window managers that prevent focus stealing
// refuse. The input focus is set at the server's time, never at an older
// event's, which the server ignores once the focus has changed since; giving
// it asks for no activation (FLTK's own request, with time 0, is not made). A
// tool window is mapped with a user time of 0 (LayerMapWithoutFocus), so that
// it leaves the keyboard where it is as it comes up. The windows that stay on
// top (WS_EX_TOPMOST) are raised above one just shown, brought to the front
// or given the focus where no window manager runs: one keeps them there
// itself (and xfwm4 takes a client's raise for an activation request), but
// without one nobody else would. A tool window is a utility window out of the
// task bar, transient for the program's main window, so that the window
// manager minimises and restores it with that window and it cannot be lost on
// its own. Does not provide: hints for child windows, or any check that the
// window manager honoured them (KeptWindows.cpp watches what it does).
#include "platform/fltk/Fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <vector>

namespace {
// The _MOTIF_WM_HINTS record: flags, functions, decorations, input mode,
// status.
constexpr long MotifFunctionsFlag = 1, MotifDecorationsFlag = 2;
constexpr long MotifFunctionResize = 2, MotifFunctionMove = 4;
constexpr long MotifDecorationBorder = 2, MotifDecorationResize = 4, MotifDecorationTitle = 8;
constexpr long NetWmStateAdd = 1, SourceApplication = 1;

// Every atom is interned once, before the first window is shown.
enum AtomIndex {
  StateAtom,
  AboveAtom,
  SkipTaskbarAtom,
  TypeAtom,
  UtilityAtom,
  MotifAtom,
  ActiveAtom,
  ModalAtom,
  AtomCount
};
Atom Atoms[AtomCount];

void InternAtoms() {
  static bool interned = false;
  if (interned) return;
  const char* names[AtomCount] = {"_NET_WM_STATE",       "_NET_WM_STATE_ABOVE",
                                  "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_WINDOW_TYPE",
                                  "_NET_WM_WINDOW_TYPE_UTILITY", "_MOTIF_WM_HINTS",
                                  "_NET_ACTIVE_WINDOW",  "_NET_WM_STATE_MODAL"};
  XInternAtoms(fl_display, const_cast<char**>(names), AtomCount, False, Atoms);
  interned = true;
}

void AddState(Window native, Atom added) {
  Atom state = Atoms[StateAtom];
  // The property covers a window manager that reads it at map time, the
  // message one that already manages the window.
  if (!LayerListHolds(native, state, added))
    XChangeProperty(fl_display, native, state, XA_ATOM, 32, PropModeAppend,
                    reinterpret_cast<unsigned char*>(&added), 1);
  LayerSendToRoot(native, state, NetWmStateAdd, static_cast<long>(added), 0);
}

void MakeUtility(Window native) {
  Atom utility = Atoms[UtilityAtom];
  XChangeProperty(fl_display, native, Atoms[TypeAtom], XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&utility), 1);
}

void DropCaptionButtons(Window native, bool resizable) {
  long title = LayerTitleBarKeepsButtons() ? 0 : MotifDecorationTitle;
  long hints[5] = {MotifFunctionsFlag | MotifDecorationsFlag,
                   MotifFunctionMove | (resizable ? MotifFunctionResize : 0),
                   MotifDecorationBorder | title | (resizable ? MotifDecorationResize : 0), 0,
                   0};
  Atom motif = Atoms[MotifAtom];
  XChangeProperty(fl_display, native, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
}

// The time an activation request carries.
long UserTime() {
  return static_cast<long>(fl_event_time != 0 ? fl_event_time : LayerServerTime());
}

// Each tool window belongs to the main window, as a Win32 tool window to its
// owner: the window manager keeps it above that window, minimises it and
// brings it back with it.
void TieToolWindowsToMain() {
  Window main = LayerNativeWindow(LayerMainWindow());
  if (!main) return;
  for (HWND window : LayerTopLevelWindows())
    if (window->IsToolWindow() && LayerNativeWindow(window))
      XSetTransientForHint(fl_display, LayerNativeWindow(window), main);
}

// The hints of a window just shown, after every show.
void ApplyHints(HWND window) {
  LayerWindow* record = LayerFindWindow(window);
  Window native = LayerNativeWindow(window);
  if (!record || !native) return;
  if (record->IsToolWindow()) {
    LayerMapWithoutFocus(native);
    MakeUtility(native);
    AddState(native, Atoms[SkipTaskbarAtom]);
  }
  if (!(record->style & WS_SYSMENU)) DropCaptionButtons(native, record->style & WS_THICKFRAME);
  if (record->exStyle & WS_EX_TOPMOST) AddState(native, Atoms[AboveAtom]);
  TieToolWindowsToMain();
  XFlush(fl_display);
}

// The first shown window that stays on top (the panel), or 0.
Window TopmostWindow() {
  for (HWND window : LayerTopLevelWindows())
    if (LayerNativeWindow(window) && (window->exStyle & WS_EX_TOPMOST))
      return LayerNativeWindow(window);
  return 0;
}

// A dialog belongs to the window that stays on top, where there is one, so
// that the window manager keeps it above that window, as Win32 keeps a
// dialog of a topmost window above it.
void TieToTopmostWindow(Window dialog) {
  Window topmost = TopmostWindow(), owner = 0;
  if (!topmost || (XGetTransientForHint(fl_display, dialog, &owner) && owner == topmost)) return;
  XSetTransientForHint(fl_display, dialog, topmost);
}

// Only without a window manager: one keeps the windows that stay on top
// there itself, and may take a raise request of a client as a request to
// activate the window (xfwm4 does), so raising the panel after the
// rendering window was activated would hand the keyboard to the panel.
void RaiseTopmostWindows() {
  if (LayerWindowManagerCheck()) return;
  for (HWND window : LayerTopLevelWindows()) {
    Window native = LayerNativeWindow(window);
    if (native && (window->exStyle & WS_EX_TOPMOST)) XRaiseWindow(fl_display, native);
  }
}
}  // namespace

void LayerShowTopLevel(HWND window) {
  Fl_Window* toolkit = LayerToolkitWindow(window);
  LayerToolkitRecord* own = LayerToolkitRecordOf(window);
  if (!toolkit) return;
  InternAtoms();
  // The window manager reads a window's type and decorations when it takes
  // the window on; holding the server until the hints are set makes it read
  // them, not what was there a moment before.
  XGrabServer(fl_display);
  const int x = toolkit->x(), y = toolkit->y();
  toolkit->show();
  if (window->placed && !own->framePlaced) {
    LayerPlaceFrame(LayerNativeWindow(window), x, y);
    own->framePlaced = true;
  }
  ApplyHints(window);
  LayerKeepToolWindows(LayerNativeWindow(window));
  XUngrabServer(fl_display);
  RaiseTopmostWindows();
}

bool LayerBringToFront(HWND window) {
  Window native = LayerNativeWindow(window);
  if (!native) return false;
  InternAtoms();
  LayerSendToRoot(native, Atoms[ActiveAtom], SourceApplication, UserTime(), 0);
  XRaiseWindow(fl_display, native);
  RaiseTopmostWindows();
  XFlush(fl_display);
  return true;
}

// FLTK's record of the top-level window that has the X input focus, which
// FLTK sets as one of its widgets takes the focus. For a widget of another
// window FLTK first asks the window manager to activate that window, with
// time 0; the layer asks for activations itself, with a real time.
extern Fl_Window* fl_xfocus;

void LayerGiveInputFocus(HWND window) {
  const LayerWindow* record = LayerFindWindow(window);
  Fl_Widget* widget = LayerToolkitWidget(window);
  if (!record || !widget) return;
  // A frame window hands the focus on to its first child that takes it.
  fl_xfocus = widget->top_window();
  if (!widget->take_focus()) Fl::focus(widget);
  Window native = LayerNativeWindow(record->IsTopLevel() ? window : record->parent);
  if (!LayerViewable(native)) return;
  XSetInputFocus(fl_display, native, RevertToParent, CurrentTime);
  RaiseTopmostWindows();
  XFlush(fl_display);
}

namespace {
bool KeyboardOnALayerWindow() {
  Window focus = 0;
  int revert;
  XGetInputFocus(fl_display, &focus, &revert);
  for (HWND window : LayerTopLevelWindows())
    if (focus && LayerNativeWindow(window) == focus) return true;
  return false;
}

// Whether a top-level layer window on the screen stands above the dialog
// among the root's children, which XQueryTree gives from the bottom up.
bool CoveredByALayerWindow(Window dialog) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(fl_display, RootWindow(fl_display, fl_screen), &root, &parent, &children, &count))
    return false;
  std::vector<Window> layer;
  for (HWND window : LayerTopLevelWindows()) {
    Window native = LayerNativeWindow(window);
    Window top = native ? LayerFrameOf(native) : 0;
    if (LayerViewable(top)) layer.push_back(top);
  }
  const Window top = LayerFrameOf(dialog);
  bool seenDialog = false, covered = false;
  for (unsigned i = 0; i < count && !covered; ++i) {
    if (children[i] == top) seenDialog = true;
    else if (seenDialog)
      for (Window window : layer) covered = covered || children[i] == window;
  }
  if (children) XFree(children);
  return covered;
}
}  // namespace

void LayerKeepDialogForward(Window dialog) {
  if (LayerTakeDialogForward() || KeyboardOnALayerWindow() || CoveredByALayerWindow(dialog))
    LayerBringDialogForward(dialog);
}

void LayerBringDialogForward(Window dialog) {
  InternAtoms();
  TieToTopmostWindow(dialog);
  AddState(dialog, Atoms[AboveAtom]);
  AddState(dialog, Atoms[ModalAtom]);
  LayerSendToRoot(dialog, Atoms[ActiveAtom], SourceApplication, UserTime(), 0);
  XRaiseWindow(fl_display, dialog);
  XSetInputFocus(fl_display, dialog, RevertToParent, CurrentTime);
  XFlush(fl_display);
}
