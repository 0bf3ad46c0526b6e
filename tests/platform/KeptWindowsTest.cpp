// What a window manager does to the program's two windows after they are
// shown, under each window manager or none: a placed window's frame at the
// top left corner, and an always-on-top tool window without caption
// buttons that cannot be lost: minimised on its own it comes back, it goes
// and comes back with the main window, and it stays on top.
#include "LayerTestSupport.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

namespace {

// NormalState and IconicState of WM_STATE come from Xutil.h.

bool Holds(const std::vector<std::string>& atoms, const char* name) {
  return std::find(atoms.begin(), atoms.end(), name) != atoms.end();
}

long ManagedState(Window native) {
  auto state = xinput::CardinalListProperty(native, "WM_STATE", "WM_STATE");
  return state.empty() ? 0 : state[0];
}

std::vector<long> FrameExtents(Window native) {
  return xinput::CardinalListProperty(native, "_NET_FRAME_EXTENTS", "CARDINAL");
}

// A compositing window manager (mutter) keeps a minimised window mapped and
// only stops drawing it: its state says it is minimised.
bool OnScreen(Window native) {
  return xinput::Viewable(native) && ManagedState(native) != IconicState;
}

struct Box {
  long left = 0, top = 0, right = 0, bottom = 0;
  bool Meets(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};
std::ostream& operator<<(std::ostream& out, const Box& box) {
  return out << "(" << box.left << ", " << box.top << ") - (" << box.right << ", " << box.bottom
             << ")";
}
// A window's client area and its frame on the root window.
void Boxes(Window native, Box& client, Box& frame) {
  int x, y, width, height;
  xinput::RootPosition(native, x, y);
  xinput::Size(native, width, height);
  client = {x, y, x + width, y + height};
  std::vector<long> extents = FrameExtents(native);
  if (extents.size() != 4) extents = {0, 0, 0, 0};
  frame = {x - extents[0], y - extents[2], x + width + extents[1], y + height + extents[3]};
}

// What a pager, a task bar or a window menu sends to the window manager.
void SendToWindowManager(Window native, const char* message, long a, long b) {
  Display* display = xinput::Connection();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = native;
  event.xclient.message_type = XInternAtom(display, message, False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = a;
  event.xclient.data.l[1] = b;
  event.xclient.data.l[2] = 0;
  event.xclient.data.l[3] = 2;  // a pager
  XSendEvent(display, DefaultRootWindow(display), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XSync(display, False);
}
void Minimise(Window native) {  // as xdotool windowminimize does it
  XIconifyWindow(xinput::Connection(), native, DefaultScreen(xinput::Connection()));
  XSync(xinput::Connection(), False);
}
// The X server's time now, from the property change it reports.
Time ServerTime() {
  Display* display = xinput::Connection();
  Window root = DefaultRootWindow(display);
  Window stamp = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(display, stamp, PropertyChangeMask);
  Atom atom = XInternAtom(display, "VOZ_TEST_TIME", False);
  XChangeProperty(display, stamp, atom, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent event;
  XWindowEvent(display, stamp, PropertyChangeMask, &event);
  XDestroyWindow(display, stamp);
  return event.xproperty.time;
}
// As a task bar does it, with the time of the click; and by mapping it, as
// ICCCM has it, for a window manager that does not take the first at once.
void Restore(Window native) {
  SendToWindowManager(native, "_NET_ACTIVE_WINDOW", 2, static_cast<long>(ServerTime()));
  XMapWindow(xinput::Connection(), native);
  XSync(xinput::Connection(), False);
}

class KeptWindowsTest : public LayerTest {
 protected:
  // The program's order: the panel is shown first, then the main window at
  // the top left corner.
  void ShowBoth() {
    Panel = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "LayerTestFrame", "Panel",
                            WS_CAPTION, CW_USEDEFAULT, CW_USEDEFAULT, 168, 104, nullptr, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(Panel, nullptr);
    ShowWindow(Panel, SW_SHOW);
    Main = CreateWindowExA(WS_EX_APPWINDOW, "LayerTestGL", "Main", WS_OVERLAPPEDWINDOW, 0, 0, 800,
                           600, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(Main, nullptr);
    ShowWindow(Main, SW_SHOW);
    SetForegroundWindow(Main);
    SetFocus(Main);
    ASSERT_TRUE(PumpUntil([&] {
      return xinput::Viewable(NativeOf(Panel)) && xinput::Viewable(NativeOf(Main));
    }));
    HasWindowManager = PumpUntil([&] {
      return ManagedState(NativeOf(Main)) == NormalState && FrameExtents(NativeOf(Main)).size() == 4;
    });
    // The layer may place the panel again once the main window is there.
    Box client, frame, panel;
    PumpUntil([&] {
      return OnScreen(NativeOf(Panel)) && PanelClearOfMainFrame(client, frame, panel);
    });
  }
  // The seconds a condition took to hold, pumping meanwhile; infinity when
  // it did not within PumpUntil's wait.
  double SecondsUntil(const std::function<bool()>& condition) {
    const auto start = std::chrono::steady_clock::now();
    if (!PumpUntil(condition)) return std::numeric_limits<double>::infinity();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  // Whether the panel's frame is clear of the main window's frame (its
  // caption and edges; it may cover the client area).
  bool PanelClearOfMainFrame(Box& client, Box& frame, Box& panel) {
    Box panelClient;
    Boxes(NativeOf(Main), client, frame);
    Boxes(NativeOf(Panel), panelClient, panel);
    Box caption{frame.left, frame.top, frame.right, client.top},
        left{frame.left, frame.top, client.left, frame.bottom},
        right{client.right, frame.top, frame.right, frame.bottom},
        bottom{frame.left, client.bottom, frame.right, frame.bottom};
    return !panel.Meets(caption) && !panel.Meets(left) && !panel.Meets(right) &&
           !panel.Meets(bottom);
  }
  void TearDown() override {
    if (Panel) DestroyWindow(Panel);
    if (Main) DestroyWindow(Main);
    LayerTest::TearDown();
  }
  HWND Panel = nullptr, Main = nullptr;
  bool HasWindowManager = false;
};

TEST_F(KeptWindowsTest, APlacedWindowHasItsFrameAtTheTopLeftCorner) {
  ShowBoth();
  Window main = NativeOf(Main);
  int x = -1, y = -1;
  ASSERT_TRUE(PumpUntil([&] {
    xinput::RootPosition(main, x, y);
    std::vector<long> frame = FrameExtents(main);
    long left = frame.size() == 4 ? frame[0] : 0, top = frame.size() == 4 ? frame[2] : 0;
    return x == left && y == top;
  })) << "client at (" << x << ", " << y << ")";
  int width = 0, height = 0;
  xinput::Size(main, width, height);
  EXPECT_EQ(width, 800) << "the client area keeps its size";
  EXPECT_EQ(height, 600);
}

// Shown first, the panel may go where the main window's caption is about to
// be; it must not stay there.
TEST_F(KeptWindowsTest, ThePanelLeavesTheMainWindowsFrameFree) {
  ShowBoth();
  Box client, frame, panel;
  EXPECT_TRUE(PanelClearOfMainFrame(client, frame, panel))
      << "the panel's frame " << panel << " on the main window's " << frame << " around "
      << client;
  // Nor does it go to the middle of the main window, over the picture.
  const int middleX = (client.left + client.right) / 2, middleY = (client.top + client.bottom) / 2;
  EXPECT_FALSE(panel.Meets({middleX, middleY, middleX + 1, middleY + 1}))
      << "the panel's frame " << panel << " over the middle of the main window's " << client;
}

// Moved off the main window's frame, the panel takes no focus: the main
// window keeps the keys it was given at start.
TEST_F(KeptWindowsTest, ThePanelMovedOffTheFrameLeavesTheFocusWithTheMainWindow) {
  ShowBoth();
  // The panel is where it stays by now.
  EXPECT_TRUE(PumpUntil([&] { return xinput::FocusedWindow() == NativeOf(Main); }))
      << "the focus is on " << xinput::FocusedWindow() << ", the main window is "
      << NativeOf(Main) << ", the panel " << NativeOf(Panel);
}

// A window manager that offers the panel no minimise or close draws no such
// button; one that offers them regardless (openbox) must draw no title bar.
TEST_F(KeptWindowsTest, ThePanelHasNoCaptionButtons) {
  ShowBoth();
  if (!HasWindowManager) GTEST_SKIP() << "no window manager, no buttons";
  Window panel = NativeOf(Panel);
  ASSERT_TRUE(PumpUntil([&] { return FrameExtents(panel).size() == 4; }));
  auto actions = xinput::AtomListProperty(panel, "_NET_WM_ALLOWED_ACTIONS");
  bool offersButtons = Holds(actions, "_NET_WM_ACTION_CLOSE") ||
                       Holds(actions, "_NET_WM_ACTION_MINIMIZE") ||
                       Holds(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ");
  std::vector<long> frame = FrameExtents(panel);
  bool titleBar = frame[2] > frame[3];
  auto supporting = xinput::CardinalListProperty(DefaultRootWindow(xinput::Connection()),
                                                 "_NET_SUPPORTING_WM_CHECK", "WINDOW");
  std::string wm = supporting.empty() ? "" : xinput::TextProperty(supporting[0], "_NET_WM_NAME");
  // xfwm4 lists close among the actions, yet draws no button the hints
  // leave out.
  if (wm == "Xfwm4") offersButtons = Holds(actions, "_NET_WM_ACTION_MINIMIZE");
  EXPECT_FALSE(offersButtons && titleBar) << wm << ": a title bar with buttons";
}

// The panel is back, or follows the main window, at once, not seconds
// later: within a second, plus twice what the window manager took for the
// step it follows (which a loaded machine makes longer for both).
double FollowBound(double windowManagerTook) { return 1 + 2 * windowManagerTook; }

TEST_F(KeptWindowsTest, APanelMinimisedOnItsOwnIsShownAgainAtOnce) {
  ShowBoth();
  Window panel = NativeOf(Panel), main = NativeOf(Main);
  Minimise(panel);
  // openbox, and mutter at times, minimise a transient window's owner with
  // it: the program goes as a whole, and comes back as a whole from the
  // task bar; the panel is not lost on its own.
  const double panelWent = SecondsUntil([&] { return ManagedState(panel) == IconicState; });
  const auto minimised = std::chrono::steady_clock::now();
  bool wholeProgram = PumpUntil([&] {
    return ManagedState(main) == IconicState || OnScreen(panel);
  }) && ManagedState(main) == IconicState;
  if (wholeProgram) Restore(main);
  EXPECT_TRUE(PumpUntil([&] { return OnScreen(panel) && OnScreen(main); }))
      << "main " << ManagedState(main) << ", panel " << ManagedState(panel);
  const double back = std::chrono::duration<double>(std::chrono::steady_clock::now() - minimised).count();
  const double windowManagerTook = std::isfinite(panelWent) ? panelWent : 0;
  EXPECT_LT(back, FollowBound(windowManagerTook))
      << "the panel was back " << back << " s after it was minimised, which took "
      << windowManagerTook << " s";
}

TEST_F(KeptWindowsTest, ThePanelGoesAndComesBackWithTheMainWindow) {
  ShowBoth();
  if (!HasWindowManager) GTEST_SKIP() << "nobody minimises without a window manager";
  Window panel = NativeOf(Panel), main = NativeOf(Main);
  Minimise(main);
  const double mainWent = SecondsUntil([&] { return ManagedState(main) == IconicState; });
  ASSERT_TRUE(std::isfinite(mainWent)) << "the main window was not minimised";
  const double panelWent = SecondsUntil([&] { return !OnScreen(panel); });
  EXPECT_LT(panelWent, FollowBound(mainWent))
      << "the panel went " << panelWent << " s after the main window, which took " << mainWent;
  Restore(main);
  const double mainCame = SecondsUntil([&] { return OnScreen(main); });
  ASSERT_TRUE(std::isfinite(mainCame))
      << "main " << ManagedState(main) << ", panel " << ManagedState(panel);
  const double panelCame = SecondsUntil([&] { return OnScreen(panel); });
  EXPECT_LT(panelCame, FollowBound(mainCame))
      << "the panel came back " << panelCame << " s after the main window, which took "
      << mainCame;
}

TEST_F(KeptWindowsTest, APanelWhoseAlwaysOnTopIsTakenAwayGetsItBack) {
  ShowBoth();
  if (!HasWindowManager) GTEST_SKIP() << "nobody takes it away without a window manager";
  Window panel = NativeOf(Panel);
  auto above = [&] {
    return Holds(xinput::AtomListProperty(panel, "_NET_WM_STATE"), "_NET_WM_STATE_ABOVE");
  };
  ASSERT_TRUE(PumpUntil(above));
  long aboveAtom = static_cast<long>(XInternAtom(xinput::Connection(), "_NET_WM_STATE_ABOVE", False));
  SendToWindowManager(panel, "_NET_WM_STATE", 0 /* remove */, aboveAtom);
  // The layer may put it back before this looks.
  PumpUntil([&] { return !above(); });
  EXPECT_TRUE(PumpUntil(above));
}

}  // namespace
