// Drives the running program with a long random stream of real X input
// through XTest: clicks of both buttons with and without modifiers on faces
// and on the background, drags (some released outside the window), A, D and
// space key-downs with repeats, resizes down to 1 x 1, minimising and
// restoring, focus moving to the control panel and back, and Scramble.
// At the end it holds Escape on the rendering window so that the program
// ends by itself and can check its state.
//
//   robust_soak_driver EVENTS SECONDS SEED
// Stops after EVENTS input events, or with SECONDS above 0 after that many
// seconds if that comes first, and records what it sent as figures.
#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "../Figures.h"
#include "tests/support/XInput.h"

namespace {

const char* const Title = "Vozididudira";

Display* TheDisplay = nullptr;
Window Root = 0;
Window RenderWindow = 0;
Window PanelWindow = 0;
std::mt19937 Random;
long EventsSent = 0;
std::map<std::string, long> ActionCounts;
int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Random); }
bool Chance(double p) { return std::bernoulli_distribution(p)(Random); }
void Pause(int microseconds) { std::this_thread::sleep_for(std::chrono::microseconds(microseconds)); }

struct TBox {
  int X, Y, Width, Height;
};

// The window's client area in root coordinates; false when it is not shown.
bool BoxOf(Window window, TBox& box) {
  xinput::RootPosition(window, box.X, box.Y);
  xinput::Size(window, box.Width, box.Height);
  return xinput::Viewable(window);
}

std::vector<Window> ClientWindows() {
  std::vector<Window> windows;
  for (long window : xinput::CardinalListProperty(Root, "_NET_CLIENT_LIST", "WINDOW"))
    windows.push_back(Window(window));
  return windows;
}

bool HasTitle(Window window) { return xinput::TextProperty(window, "WM_NAME") == Title; }

// The two windows titled as the program: the control panel is the utility
// (tool) window, the other renders. Their size tells nothing, since the
// rendering window may be resized below the panel's size.
bool FindWindows() {
  Window render = 0, panel = 0;
  int titled = 0;
  for (Window window : ClientWindows()) {
    if (!HasTitle(window)) continue;
    ++titled;
    const auto types = xinput::AtomListProperty(window, "_NET_WM_WINDOW_TYPE");
    const bool utility =
        std::find(types.begin(), types.end(), "_NET_WM_WINDOW_TYPE_UTILITY") != types.end();
    (utility ? panel : render) = window;
  }
  if (titled != 2 || render == 0 || panel == 0) return false;
  RenderWindow = render;
  PanelWindow = panel;
  return true;
}

// The program's two windows, waiting a moment for a window manager that is
// just changing them.
bool WindowsStillThere() {
  for (int i = 0; i < 20; ++i) {
    if (FindWindows()) return true;
    Pause(100000);
  }
  return false;
}

bool WaitForWindows(int seconds) {
  for (int i = 0; i < seconds * 20; ++i) {
    if (FindWindows()) return true;
    Pause(50000);
  }
  return false;
}

void Sync() {
  XSync(TheDisplay, False);
}

void MoveTo(int x, int y) {
  xinput::MoveTo(x, y);
  ++EventsSent;
}

void Button(unsigned button, bool down) {
  xinput::Button(int(button), down);
  ++EventsSent;
}

void Key(KeySym symbol, bool down) {
  xinput::Key(symbol, down);
  ++EventsSent;
}

bool InsideRenderWindow(Window window) {
  while (window != 0 && window != Root && window != PointerRoot) {
    if (window == RenderWindow) return true;
    Window root, parent, *children = nullptr;
    unsigned count;
    if (!XQueryTree(TheDisplay, window, &root, &parent, &children, &count)) return false;
    if (children != nullptr) XFree(children);
    window = parent;
  }
  return false;
}

bool RenderWindowHasFocus() { return InsideRenderWindow(xinput::FocusedWindow()); }

bool Inside(const TBox& box, int x, int y, int margin) {
  return x >= box.X - margin && x < box.X + box.Width + margin && y >= box.Y - margin &&
         y < box.Y + box.Height + margin;
}

// Points under the panel, which stays on top, would press its buttons; Load
// and Save would then wait in their file dialogs.
bool UnderPanel(int x, int y) {
  TBox panel;
  return BoxOf(PanelWindow, panel) && Inside(panel, x, y, 30);
}

// A point of the rendering window: mostly near the middle, where the faces
// are, sometimes anywhere, which is mostly background.
bool RenderPoint(int& x, int& y) {
  TBox box;
  if (!BoxOf(RenderWindow, box) || box.Width < 2 || box.Height < 2) return false;
  const bool nearMiddle = Chance(0.7);
  const int rx = nearMiddle ? box.Width / 4 : box.Width / 2;
  const int ry = nearMiddle ? box.Height / 4 : box.Height / 2;
  x = box.X + box.Width / 2 + Uniform(-rx, std::max(rx - 1, -rx));
  y = box.Y + box.Height / 2 + Uniform(-ry, std::max(ry - 1, -ry));
  return !UnderPanel(x, y);
}

// A background point of the rendering window, away from the panel: one of
// its corners.
bool CornerPoint(int& x, int& y) {
  TBox box;
  if (!BoxOf(RenderWindow, box) || box.Width < 8 || box.Height < 8) return false;
  for (int corner = 0; corner < 4; ++corner) {
    x = corner % 2 ? box.X + box.Width - 3 : box.X + 2;
    y = corner / 2 ? box.Y + box.Height - 3 : box.Y + 2;
    if (!UnderPanel(x, y)) return true;
  }
  return false;
}

const KeySym Modifiers[] = {XK_Shift_L, XK_Control_L};

void Click() {
  int x, y;
  if (!RenderPoint(x, y)) return;
  const unsigned button = Chance(0.5) ? 1 : 3;
  std::vector<KeySym> held;
  for (KeySym modifier : Modifiers)
    if (Chance(0.2)) held.push_back(modifier);
  for (KeySym modifier : held) Key(modifier, true);
  MoveTo(x, y);
  Button(button, true);
  if (Chance(0.1)) Button(button == 1 ? 3 : 1, true), Button(button == 1 ? 3 : 1, false);
  Button(button, false);
  for (KeySym modifier : held) Key(modifier, false);
  ++ActionCounts["clicks"];
}

void Drag() {
  int x, y;
  if (!RenderPoint(x, y)) return;
  const unsigned button = Chance(0.5) ? 1 : 3;
  MoveTo(x, y);
  Button(button, true);
  for (int step = Uniform(2, 30); step > 0; --step) {
    x += Uniform(-25, 25);
    y += Uniform(-25, 25);
    MoveTo(x, y);
    if (Chance(0.3)) Pause(Uniform(0, 2000));
  }
  // Now and then the button comes up outside the window, which the program
  // does not see; the drag then goes on until a later release.
  if (Chance(0.1)) MoveTo(1, 1);
  Button(button, false);
  ++ActionCounts["drags"];
}

// A click on the background gives the rendering window the focus back.
void ClickCorner() {
  int x, y;
  if (!CornerPoint(x, y)) return;
  MoveTo(x, y);
  Button(1, true);
  Button(1, false);
}

// The focus, as the window manager has settled it: it acts on clicks and
// activations a little after the server has seen them.
bool RenderWindowKeepsFocus() {
  Sync();
  if (!RenderWindowHasFocus()) return false;
  Pause(5000);
  Sync();
  return RenderWindowHasFocus();
}

void Keys() {
  if (!RenderWindowKeepsFocus()) {
    ClickCorner();
    if (!RenderWindowKeepsFocus()) return;
  }
  static const KeySym keys[] = {XK_a, XK_d, XK_space};
  const KeySym key = keys[Uniform(0, 2)];
  // Repeats: several downs before the one up, as auto-repeat sends them.
  const int downs = Chance(0.3) ? Uniform(2, 8) : 1;
  for (int i = 0; i < downs; ++i) Key(key, true);
  Key(key, false);
  ActionCounts[key == XK_space ? "space key-downs" : "A/D key-downs"] += downs;
}

void Resize() {
  TBox box;
  if (!BoxOf(RenderWindow, box)) return;
  static const int sizes[][2] = {{1, 1}, {1, 300}, {400, 1}, {160, 120}, {800, 600}, {1000, 700}};
  const bool listed = Chance(0.5);
  const int* size = sizes[Uniform(0, 5)];
  const int width = listed ? size[0] : Uniform(1, 1100);
  const int height = listed ? size[1] : Uniform(1, 900);
  XResizeWindow(TheDisplay, RenderWindow, unsigned(width), unsigned(height));
  ++EventsSent;
  ++ActionCounts["resizes"];
}

// A request about window to the window manager, as a pager sends it, which
// the window manager always honours: 2 in the field that names the source.
void AskWindowManager(Window window, const char* request, int sourceField) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(TheDisplay, request, False);
  event.xclient.format = 32;
  event.xclient.data.l[sourceField] = 2;
  XSendEvent(TheDisplay, Root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  ++EventsSent;
}

void Activate(Window window) { AskWindowManager(window, "_NET_ACTIVE_WINDOW", 0); }

// Minimised, the window has a client area of 0 x 0; a few frames later it
// comes back.
void MinimiseAndRestore() {
  XIconifyWindow(TheDisplay, RenderWindow, DefaultScreen(TheDisplay));
  ++EventsSent;
  Sync();
  Pause(Uniform(0, 30000));
  Activate(RenderWindow);
  Sync();
  Pause(20000);
  ++ActionCounts["minimise and restore"];
}

// A press on Scramble, which also gives Scramble the panel's keyboard focus.
void PressScramble() {
  TBox panel;
  if (!BoxOf(PanelWindow, panel)) return;
  MoveTo(panel.X + 80, panel.Y + 84);
  Button(1, true);
  Button(1, false);
  Sync();
  ++ActionCounts["scramble clicks"];
}

// The focus moves to the panel by a press on Scramble, and back by a click
// on the rendering window's background; keys that the panel has no use for
// may come in between. (A press on the panel's margin would give the focus
// to Load, which a stray space would then press.)
void VisitPanel() {
  PressScramble();
  for (int i = Uniform(0, 3); i > 0; --i) Key(XK_a, true), Key(XK_a, false);
  ClickCorner();
}

void CloseWindow(Window window) {
  AskWindowManager(window, "_NET_CLOSE_WINDOW", 1);
  Sync();
}

// A key that reaches the panel while the window manager is still moving the
// focus can press its focused button, and Load or Save opens a file dialog,
// which waits modally for its user. The user closes it, as one would.
void CloseDialogs() {
  for (Window window : ClientWindows()) {
    if (window == RenderWindow || window == PanelWindow) continue;
    CloseWindow(window);
    ++ActionCounts["dialogs closed"];
    for (int i = 0; i < 40 && xinput::Viewable(window); ++i) Pause(50000);
    // The program then activates the window it had before, the panel.
    Pause(300000);
    ClickCorner();
  }
}

void OneAction() {
  const int pick = Uniform(0, 999);
  if (pick < 400) Click();
  else if (pick < 600) Drag();
  else if (pick < 900) Keys();
  else if (pick < 960) Resize();
  else if (pick < 975) MinimiseAndRestore();
  else VisitPanel();
}

bool ProgramGone() {
  Sync();
  for (Window window : ClientWindows())
    if (window == RenderWindow) return false;
  return true;
}

bool WaitUntilGone(int milliseconds) {
  for (int waited = 0; waited < milliseconds; waited += 50) {
    if (ProgramGone()) return true;
    Pause(50000);
  }
  return ProgramGone();
}

// Escape held over a few frames on the rendering window, restored to a size
// where it shows whole and given the focus first. Returns false when the
// program is still there after a few tries.
bool EndByEscape() {
  for (int attempt = 0; attempt < 10; ++attempt) {
    CloseDialogs();
    Activate(RenderWindow);
    XResizeWindow(TheDisplay, RenderWindow, 800, 600);
    Sync();
    Pause(300000);
    if (!RenderWindowHasFocus()) continue;
    Key(XK_Escape, true);
    Sync();
    Pause(300000);
    Key(XK_Escape, false);
    if (WaitUntilGone(2000)) return true;
  }
  return false;
}

// The window manager's close, as the close box gives it.
bool EndByClosing() {
  CloseWindow(RenderWindow);
  return WaitUntilGone(5000);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s EVENTS SECONDS SEED\n", argv[0]);
    return 2;
  }
  const long events = std::atol(argv[1]);
  const double seconds = std::atof(argv[2]);
  Random.seed(unsigned(std::atol(argv[3])));
  TheDisplay = xinput::Connection();
  Root = DefaultRootWindow(TheDisplay);
  if (!WaitForWindows(30)) {
    std::fprintf(stderr, "driver: the program's two windows did not appear\n");
    return 1;
  }
  PressScramble();
  ClickCorner();
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  long actions = 0;
  while (EventsSent < events && (seconds <= 0 || elapsed() < seconds)) {
    OneAction();
    CloseDialogs();
    if (++actions % 64 == 0) {
      Sync();
      if (!WindowsStillThere()) {
        std::fprintf(stderr, "driver: the program's windows are gone after %ld events\n", EventsSent);
        return 1;
      }
    }
    Pause(Uniform(0, 1500));
  }
  const double took = elapsed();
  const char* ending = EndByEscape() ? "Escape" : EndByClosing() ? "close" : "none";
  RecordFigure("soak: X input events in " + std::to_string(took).substr(0, 4) + " s",
               std::to_string(EventsSent), seconds <= 0 ? ">= " + std::string(argv[1]) : "");
  for (const auto& [name, count] : ActionCounts) RecordFigure("soak: " + name, std::to_string(count), "");
  RecordFigure("soak: program ended by", ending, "");
  XCloseDisplay(TheDisplay);
  return std::strcmp(ending, "none") ? 0 : 1;
}
