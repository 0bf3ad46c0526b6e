// Top-level layer windows and the window manager: showing a window with its
// hints, bringing it to the front, and the X input focus.
//
// Provides: LayerShowTopLevel, LayerBringToFront, LayerGiveInputFocus,
// LayerBringDialogForward (a dialog or box above the rest),
// LayerKeepDialogForward, LayerNoteOtherToolkitsEvent, LayerTopmostWindow.
// Activation requests carry the time of the user's last event, in FLTK's
// windows or the file chooser's, or before any, a time from the X server:
// time 0 asks for no activation, which window managers that prevent focus stealing
// refuse. The input focus is set at the server's time, never at an older
// event's, which the server ignores once the focus has changed since; giving
// it asks for no activation (FLTK's own request, with time 0, is not made). A
// tool window carries no user time of 0: shown before the main window, as
// the panel is, it would be refused the focus and marked as demanding
// attention (kwin_x11, icewm), and the main window shown next takes the
// keyboard from it as any new window of the program does. The windows that
// stay on top (WS_EX_TOPMOST) are raised above one just shown, brought to
// the front or given the focus where no window manager runs: one keeps them
// there itself (and xfwm4 takes a client's raise for an activation
// request), but without one nobody else would. A tool window is a utility window out of the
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

#include <algorithm>
#include <cstdint>
#include <chrono>
#include <vector>

namespace {
// The _MOTIF_WM_HINTS record: flags, functions, decorations, input mode,
// status.
constexpr long MotifFunctionsFlag = 1, MotifDecorationsFlag = 2;
constexpr long MotifFunctionResize = 2, MotifFunctionMove = 4, MotifFunctionMinimize = 8,
               MotifFunctionMaximize = 16, MotifFunctionClose = 32;
constexpr long MotifDecorationBorder = 2, MotifDecorationResize = 4, MotifDecorationTitle = 8;
constexpr long NetWmStateAdd = 1, SourceApplication = 1;

Atom AtomOf(LayerAtom atom) { return LayerAtomOf(atom); }

// A window not yet taken on by the window manager wishes for states in its
// _NET_WM_STATE property, beside those FLTK wrote (a modal window's), which
// the window manager reads as it takes the window on (EWMH).
void WishStates(Window native, const std::vector<Atom>& wished) {
  const Atom state = AtomOf(LayerAtom::NetWmState);
  std::vector<long> states = LayerReadList(native, state, XA_ATOM);
  for (Atom atom : wished)
    if (std::find(states.begin(), states.end(), static_cast<long>(atom)) == states.end())
      states.push_back(static_cast<long>(atom));
  XChangeProperty(fl_display, native, state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(states.data()), static_cast<int>(states.size()));
}

// A managed window asks for a state by a message (EWMH).
void AddState(Window native, Atom added) {
  LayerSendToRoot(native, AtomOf(LayerAtom::NetWmState), NetWmStateAdd, static_cast<long>(added),
                  0, SourceApplication);
}

void MakeUtility(Window native) {
  Atom utility = AtomOf(LayerAtom::Utility);
  XChangeProperty(fl_display, native, AtomOf(LayerAtom::WindowType), XA_ATOM, 32,
                  PropModeReplace, reinterpret_cast<unsigned char*>(&utility), 1);
}

// The window manager's functions of a window as its style names them: it
// moves, resizes with a sizing frame, is minimised or maximised on its own
// only with its box for it, and closes with a window menu. A window
// without a window menu has no caption buttons either (openbox draws them
// whatever the functions say, so there the title bar goes too).
void WriteMotifHints(Window native, DWORD style) {
  const bool menu = style & WS_SYSMENU, resizable = style & WS_THICKFRAME;
  long functions = MotifFunctionMove | (resizable ? MotifFunctionResize : 0) |
                   ((style & WS_MINIMIZEBOX) ? MotifFunctionMinimize : 0) |
                   ((style & WS_MAXIMIZEBOX) ? MotifFunctionMaximize : 0) |
                   (menu ? MotifFunctionClose : 0);
  long title = LayerTitleBarKeepsButtons() ? 0 : MotifDecorationTitle;
  long decorations = MotifDecorationBorder | title | (resizable ? MotifDecorationResize : 0);
  long hints[5] = {MotifFunctionsFlag | (menu ? 0 : MotifDecorationsFlag), functions,
                   menu ? 0 : decorations, 0, 0};
  Atom motif = AtomOf(LayerAtom::MotifHints);
  XChangeProperty(fl_display, native, motif, motif, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
}

// The time of the user's last event that another toolkit's window took.
Time OtherToolkitsEventTime = 0;

// The time an activation request carries: the later of the user's last
// event in FLTK's windows and in the file chooser (server times wrap around
// after 49 days; their difference does not).
long UserTime() {
  Time time = fl_event_time;
  if (static_cast<int32_t>(static_cast<uint32_t>(OtherToolkitsEventTime) -
                           static_cast<uint32_t>(time)) > 0)
    time = OtherToolkitsEventTime;
  return static_cast<long>(time != 0 ? time : LayerServerTime());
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

// The wishes of a window that FLTK has just made, before the window manager
// takes it on: a tool window is a utility window out of the task bar and
// the pager; a window that stays on top asks to be above the others.
void WriteWishes(HWND window) {
  LayerWindow* record = LayerFindWindow(window);
  Window native = LayerNativeWindow(window);
  if (!record || !native) return;
  std::vector<Atom> states;
  if (record->IsToolWindow()) {
    MakeUtility(native);
    states = {AtomOf(LayerAtom::StateSkipTaskbar), AtomOf(LayerAtom::StateSkipPager)};
  }
  WriteMotifHints(native, record->style);
  if (record->exStyle & WS_EX_TOPMOST) states.push_back(AtomOf(LayerAtom::StateAbove));
  if (!states.empty()) WishStates(native, states);
}


// A dialog belongs to the window that stays on top, where there is one, so
// that the window manager keeps it above that window, as Win32 keeps a
// dialog of a topmost window above it.
void TieToTopmostWindow(Window dialog) {
  Window topmost = LayerNativeWindow(LayerTopmostWindow()), owner = 0;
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
  const bool made = !toolkit->shown();
  // FLTK makes and maps the X window in one call; the map reaches a window
  // manager as a request that it handles once the server is let go, so
  // holding the server until the wishes are written makes it read them as
  // it takes the window on, as it would from a window mapped after them.
  XGrabServer(fl_display);
  const int x = toolkit->x(), y = toolkit->y();
  toolkit->show();
  if (window->placed && !own->framePlaced) {
    LayerPlaceFrame(LayerNativeWindow(window), x, y);
    own->framePlaced = true;
  }
  if (made) WriteWishes(window);
  TieToolWindowsToMain();
  LayerKeepToolWindows(LayerNativeWindow(window));
  XUngrabServer(fl_display);
  XFlush(fl_display);
  RaiseTopmostWindows();
}

void LayerNoteOtherToolkitsEvent(Time time) { OtherToolkitsEventTime = time; }

bool LayerBringToFront(HWND window) {
  Window native = LayerNativeWindow(window);
  if (!native) return false;
  LayerSendToRoot(native, AtomOf(LayerAtom::ActiveWindow), SourceApplication, UserTime(), 0);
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

namespace {
// Dialogs come forward at most four times a second; one held back by the
// limit comes forward when its time comes (FLTK runs a due timer as it
// next waits, and may then sleep on, so the timer brings it itself).
constexpr auto ForwardInterval = std::chrono::milliseconds(250);
std::chrono::steady_clock::time_point LastForward;

void BringHeldBackDialog(void* dialog) {
  LayerBringDialogForward(static_cast<Window>(reinterpret_cast<uintptr_t>(dialog)));
}

// The dialog's window reports to the layer's connection whenever another
// window comes over it (VisibilityNotify), beside what it reports to its own.
void HearWhenCovered(Window dialog) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(fl_display, dialog, &attributes))
    XSelectInput(fl_display, dialog, attributes.your_event_mask | VisibilityChangeMask);
}

bool DialogWantsForward(Window dialog) {
  bool wanted = LayerTakeDialogForward();
  if (LayerTakeLookAtDialog())
    wanted = wanted || KeyboardOnALayerWindow() || CoveredByALayerWindow(dialog);
  return wanted;
}
}  // namespace

void LayerKeepDialogForward(Window dialog) {
  void* held = reinterpret_cast<void*>(static_cast<uintptr_t>(dialog));
  if (!DialogWantsForward(dialog) || Fl::has_timeout(BringHeldBackDialog, held)) return;
  const auto waited = std::chrono::steady_clock::now() - LastForward;
  if (waited >= ForwardInterval) return LayerBringDialogForward(dialog);
  Fl::add_timeout(std::chrono::duration<double>(ForwardInterval - waited).count(),
                  BringHeldBackDialog, held);
}

HWND LayerTopmostWindow() {
  for (HWND window : LayerTopLevelWindows())
    if (LayerNativeWindow(window) && (window->exStyle & WS_EX_TOPMOST)) return window;
  return nullptr;
}

void LayerDialogGone() { Fl::remove_timeout(BringHeldBackDialog); }

void LayerBringDialogForward(Window dialog) {
  LastForward = std::chrono::steady_clock::now();
  HearWhenCovered(dialog);
  TieToTopmostWindow(dialog);
  AddState(dialog, AtomOf(LayerAtom::StateAbove));
  AddState(dialog, AtomOf(LayerAtom::StateModal));
  LayerSendToRoot(dialog, AtomOf(LayerAtom::ActiveWindow), SourceApplication, UserTime(), 0);
  XRaiseWindow(fl_display, dialog);
  XSetInputFocus(fl_display, dialog, RevertToParent, CurrentTime);
  XFlush(fl_display);
}
