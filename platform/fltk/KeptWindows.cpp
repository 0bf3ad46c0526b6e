// What the window manager may do to the program's windows after they are
// shown, undone or done right: where a placed window's frame goes, and
// tool windows that follow the main window.
//
// Provides: LayerPlaceFrame, LayerTitleBarKeepsButtons, LayerKeepToolWindows.
// A window placed at (x, y) has its outer frame there, as on Win32, however
// high the window manager's title bar is: its hints ask for north-west
// gravity, under which the position names the frame's corner (FLTK asks for
// static gravity, which names the client's, and moves a window at the top
// left corner in by a guessed border of its own). A tool window is shown
// when the main window is and minimised when it is: one that a window
// manager, a pager or a script minimises on its own is shown again at once,
// and one that the window manager leaves on the screen when the main window
// is minimised (xfwm4) goes with it and comes back with it. A tool window
// that stays on top asks for _NET_WM_STATE_ABOVE again when the window
// manager has taken it on without it or takes it away (a window menu's
// "Always on Top"), and accepts a refusal. A tool window that the window
// manager placed over the main window's frame is moved once onto the main
// window's client area; anywhere else it stays where the manager put it.
// Does not provide: any hint set at show time (WindowManager.cpp),
// activation or focus.
#include "platform/fltk/Fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {
constexpr long NetWmStateAdd = 1, SourceApplication = 1;

// The ICCCM state the window manager gave a window: NormalState, IconicState,
// or WithdrawnState when it manages it not (yet) or there is none.
long ManagedState(Window native) {
  const Atom wmState = LayerAtomOf(LayerAtom::WmState);
  std::vector<long> state = LayerReadList(native, wmState, wmState);
  return state.empty() ? WithdrawnState : state[0];
}

std::vector<Window> ShownToolWindows() {
  std::vector<Window> tools;
  for (HWND window : LayerTopLevelWindows())
    if (window->IsToolWindow() && LayerNativeWindow(window))
      tools.push_back(LayerNativeWindow(window));
  return tools;
}

bool Viewable(Window native) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(fl_display, native, &attributes) &&
         attributes.map_state == IsViewable;
}

// An iconic tool window shown again. ICCCM has mapping it restore it, and
// most window managers keep an iconic window unmapped and do so. muffin
// keeps it mapped, so a map request never reaches it, and it restores a
// window only on its activation (it honours neither WM_CHANGE_STATE to
// NormalState nor a request to take _NET_WM_STATE_HIDDEN away): there the
// tool window is activated, and then the window that was active before, so
// that the keyboard goes back where it was.
void Restore(Window tool) {
  if (!Viewable(tool)) {
    XMapWindow(fl_display, tool);
    return;
  }
  const Atom activate = LayerAtomOf(LayerAtom::ActiveWindow);
  std::vector<long> active =
      LayerReadList(RootWindow(fl_display, fl_screen), activate, XA_WINDOW);
  const Window before = active.empty() ? 0 : static_cast<Window>(active[0]);
  const long now = static_cast<long>(LayerServerTime());
  LayerSendToRoot(tool, activate, SourceApplication, now, static_cast<long>(before));
  if (before && before != tool)
    LayerSendToRoot(before, activate, SourceApplication, now, static_cast<long>(tool));
}

// Tool windows in the main window's state. Without a window manager no
// window has a state, and nothing is done.
void FollowMainWindow() {
  HWND main = LayerMainWindow();
  if (!main) return;
  long mainState = ManagedState(LayerNativeWindow(main));
  for (Window tool : ShownToolWindows()) {
    long toolState = ManagedState(tool);
    if (mainState == NormalState && toolState == IconicState)
      Restore(tool);
    else if (mainState == IconicState && toolState == NormalState)
      XIconifyWindow(fl_display, tool, fl_screen);
  }
  XFlush(fl_display);
}

// A window manager that minimises and restores tool windows with their
// owner changes their states one after the other; the layer follows once
// the states have settled, so that it never acts on the moment between the
// two and sends a request that would arrive after the user's next one (a
// tool window minimised by a late request takes the main window along
// under openbox).
constexpr double SettleSeconds = 0.25;
void FollowLater(void*) { FollowMainWindow(); }

HWND ToolWindowOf(Window native) {
  for (HWND window : LayerTopLevelWindows())
    if (window->IsToolWindow() && LayerNativeWindow(window) == native) return window;
  return nullptr;
}

// The frame's extents (left, right, top, bottom) as the window manager
// gives them, or none.
bool FrameExtents(Window native, long extents[4]) {
  std::vector<long> values =
      LayerReadList(native, LayerAtomOf(LayerAtom::FrameExtents), XA_CARDINAL);
  if (values.size() != 4) return false;
  for (int i = 0; i < 4; ++i) extents[i] = values[i];
  return true;
}

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool Meets(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom &&
           other.top < bottom;
  }
};

// A managed window's outer frame on the root window.
bool FrameBox(Window native, Box& box) {
  long extents[4];
  XWindowAttributes attributes;
  Window child;
  int x, y;
  if (!FrameExtents(native, extents) || !XGetWindowAttributes(fl_display, native, &attributes) ||
      !XTranslateCoordinates(fl_display, native, RootWindow(fl_display, fl_screen), 0, 0, &x, &y,
                             &child))
    return false;
  box = {static_cast<int>(x - extents[0]), static_cast<int>(y - extents[2]),
         static_cast<int>(x + attributes.width + extents[1]),
         static_cast<int>(y + attributes.height + extents[3])};
  return true;
}

// The main window's frame around its client area, on the root window.
bool MainFrame(Window main, Box& frame, Box& client) {
  long extents[4];
  if (!FrameBox(main, frame) || !FrameExtents(main, extents) || extents[2] == 0) return false;
  client = {frame.left + static_cast<int>(extents[0]), frame.top + static_cast<int>(extents[2]),
            frame.right - static_cast<int>(extents[1]),
            frame.bottom - static_cast<int>(extents[3])};
  return true;
}

// Whether a box covers part of the main window's frame (its caption or an
// edge), not only of its client area.
bool CoversFrame(const Box& box, const Box& frame, const Box& client) {
  Box caption{frame.left, frame.top, frame.right, client.top},
      left{frame.left, frame.top, client.left, frame.bottom},
      right{client.right, frame.top, frame.right, frame.bottom},
      bottom{frame.left, client.bottom, frame.right, frame.bottom};
  return box.Meets(caption) || box.Meets(left) || box.Meets(right) || box.Meets(bottom);
}

// Whether the window manager has taken a window on: it gave the window its
// ICCCM state or told the frame around it.
bool TakenOn(Window native) {
  long extents[4];
  return ManagedState(native) != WithdrawnState || FrameExtents(native, extents);
}

// A tool window that stays on top asks for _NET_WM_STATE_ABOVE again when,
// once the window manager has taken it on, its state lacks it: it never
// arrived, or it was taken away (a window menu's "Always on Top"). A
// request that the window manager answers with a state still without it is
// its refusal, accepted until the state holds it again, so that no request
// answers the window manager's answer in a loop.
std::vector<Window> AboveAsked;

void KeepAbove(Window native) {
  const Atom state = LayerAtomOf(LayerAtom::NetWmState), above = LayerAtomOf(LayerAtom::StateAbove);
  auto asked = std::find(AboveAsked.begin(), AboveAsked.end(), native);
  if (LayerListHolds(native, state, above)) {
    if (asked != AboveAsked.end()) AboveAsked.erase(asked);
    return;
  }
  if (asked != AboveAsked.end() || !TakenOn(native)) return;
  AboveAsked.push_back(native);
  LayerSendToRoot(native, state, NetWmStateAdd, static_cast<long>(above), 0, SourceApplication);
  XFlush(fl_display);
}

// A tool window that the window manager placed over the main window's
// frame (mutter and xfwm4 put one shown before the main window at the top
// left corner, over its caption) is moved once, by one configure request,
// onto the top left corner of the main window's client area. Elsewhere it
// stays where the window manager put it, and once it has been looked at
// with both windows framed it is never moved again, so that a tool window
// the user moves later stays where it is put.
std::vector<Window> PlacementSeen;

void UncoverFrame(Window main, Window tool) {
  Box frame, client, box;
  long extents[4];
  if (std::find(PlacementSeen.begin(), PlacementSeen.end(), tool) != PlacementSeen.end() ||
      ManagedState(main) != NormalState || ManagedState(tool) != NormalState ||
      !MainFrame(main, frame, client) || !FrameBox(tool, box) || !FrameExtents(tool, extents))
    return;
  PlacementSeen.push_back(tool);
  if (!CoversFrame(box, frame, client)) return;
  // The toolkit's windows have static gravity: a move names the client's
  // corner, inside the frame by the frame's extents.
  XMoveWindow(fl_display, tool, client.left + static_cast<int>(extents[0]),
              client.top + static_cast<int>(extents[2]));
  XFlush(fl_display);
}

void UncoverFrameOfEach(HWND main) {
  for (HWND window : LayerTopLevelWindows())
    if (window->IsToolWindow() && !window->placed && LayerNativeWindow(window))
      UncoverFrame(LayerNativeWindow(main), LayerNativeWindow(window));
}

int WatchStates(void* event, void*) {
  const Atom wmState = LayerAtomOf(LayerAtom::WmState),
             netWmState = LayerAtomOf(LayerAtom::NetWmState),
             frameExtents = LayerAtomOf(LayerAtom::FrameExtents);
  const XEvent& x = *static_cast<const XEvent*>(event);
  if (x.type != PropertyNotify) return 0;
  const XPropertyEvent& change = x.xproperty;
  HWND main = LayerMainWindow();
  bool ofMain = main && LayerNativeWindow(main) == change.window;
  HWND tool = ToolWindowOf(change.window);
  if (!ofMain && !tool) return 0;
  if (change.atom == wmState) {
    Fl::remove_timeout(FollowLater);
    Fl::add_timeout(SettleSeconds, FollowLater);
  }
  bool framing = change.atom == frameExtents || change.atom == wmState;
  if (tool && (tool->exStyle & WS_EX_TOPMOST) && (framing || change.atom == netWmState))
    KeepAbove(change.window);
  if (framing && main) UncoverFrameOfEach(main);
  return 0;
}

std::string WindowManagerName() {
  const Atom name = LayerAtomOf(LayerAtom::WmName), utf8 = LayerAtomOf(LayerAtom::Utf8String);
  const Window check = LayerWindowManagerCheck();
  if (!check) return "";
  Atom type;
  int format;
  unsigned long count = 0, after;
  unsigned char* data = nullptr;
  std::string text;
  if (XGetWindowProperty(fl_display, check, name, 0, 64, False, utf8, &type, &format, &count,
                         &after, &data) == Success && data && format == 8)
    text.assign(reinterpret_cast<const char*>(data), count);
  if (data) XFree(data);
  return text;
}
}  // namespace

void LayerPlaceFrame(Window native, int x, int y) {
  XSizeHints* hints = XAllocSizeHints();
  long supplied = 0;
  XGetWMNormalHints(fl_display, native, hints, &supplied);
  hints->flags |= USPosition | PWinGravity;
  hints->x = x;
  hints->y = y;
  hints->win_gravity = NorthWestGravity;
  XSetWMNormalHints(fl_display, native, hints);
  XFree(hints);
  XMoveWindow(fl_display, native, x, y);
}

// openbox draws its title bar with every button of its layout whatever the
// Motif functions say (it honours only the decorations, and those only as
// all or the border alone).
bool LayerTitleBarKeepsButtons() {
  static const bool keeps = WindowManagerName() == "Openbox";
  return keeps;
}

void LayerKeepToolWindows(Window native) {
  static bool watching = false;
  if (!watching) Fl::add_system_handler(WatchStates, nullptr);
  watching = true;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(fl_display, native, &attributes))
    XSelectInput(fl_display, native, attributes.your_event_mask | PropertyChangeMask);
}
