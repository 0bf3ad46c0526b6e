// What the window manager is told as the program's windows come up and are
// activated, under a window manager or none: activation requests carry a
// real time, also those on the way of the keyboard focus, and a tool window
// comes up asking for no focus.
#include "LayerTestSupport.h"

#include <functional>
#include <vector>

namespace {

class FocusTest : public LayerTest {
 protected:
  // The activation request a window manager gets from the layer, as its
  // client message to the root window: the time it carries.
  // Every activation request made until the keyboard is on the window, as
  // the times they carry; the window manager's answer comes after the
  // requests, so all of them are in by then.
  static std::vector<long> ActivationTimesUntilFocused(Window window,
                                                       const std::function<void()>& request) {
    Display* display = xinput::Connection();
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    request();
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    std::vector<long> times;
    auto take = [&] {
      XSync(display, False);
      while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == active)
          times.push_back(event.xclient.data.l[1]);
      }
    };
    PumpUntil([&] {
      take();
      return xinput::FrameOf(xinput::FocusedWindow()) == xinput::FrameOf(window);
    });
    take();
    XSelectInput(display, DefaultRootWindow(display), NoEventMask);
    return times;
  }

  static long ActivationTimeOf(Window window, const std::function<void()>& request) {
    Display* display = xinput::Connection();
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    request();
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    long time = -1;
    PumpUntil([&] {
      while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == active &&
            event.xclient.window == window)
          time = event.xclient.data.l[1];
      }
      return time != -1;
    });
    XSelectInput(display, DefaultRootWindow(display), NoEventMask);
    return time;
  }
};

// Time 0 asks for no activation, and window managers that prevent focus
// stealing refuse it: at start, before any event of the user's, the request
// carries a time from the X server. A tool window comes up asking for no
// focus (a user time of 0), so that it leaves the keyboard where it is.
TEST_F(FocusTest, ActivationCarriesARealTimeAndAToolWindowAsksForNoFocus) {
  HWND main = Create(true, WS_OVERLAPPEDWINDOW, 0, 320, 240);
  HWND panel = Create(false, WS_CAPTION, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, 168, 104);
  ASSERT_NE(main, nullptr);
  ASSERT_NE(panel, nullptr);
  ShowWindow(panel, SW_SHOW);
  ShowWindow(main, SW_SHOW);
  EXPECT_GT(ActivationTimeOf(NativeOf(main), [&] { SetForegroundWindow(main); }), 0);
  EXPECT_EQ(xinput::CardinalListProperty(NativeOf(panel), "_NET_WM_USER_TIME", "CARDINAL"),
            std::vector<long>{0});
}

}  // namespace

// The keyboard goes from one window to another as the program moves it at
// start and after a dialog (SetForegroundWindow, then SetFocus): no request
// on the way carries time 0, which window managers rank after every other
// (and mutter logs as a buggy client's).
TEST_F(FocusTest, NoActivationRequestOnTheWayOfTheFocusCarriesTimeZero) {
  HWND main = Create(true, WS_OVERLAPPEDWINDOW, 0, 320, 240);
  HWND panel = Create(false, WS_CAPTION, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, 168, 104);
  ASSERT_NE(main, nullptr);
  ASSERT_NE(panel, nullptr);
  ShowWindow(panel, SW_SHOW);
  ShowWindow(main, SW_SHOW);
  for (HWND window : {main, panel, main}) {
    std::vector<long> times = ActivationTimesUntilFocused(NativeOf(window), [&] {
      SetForegroundWindow(window);
      SetFocus(window);
    });
    EXPECT_FALSE(times.empty()) << "no activation request for " << NativeOf(window);
    for (long time : times) EXPECT_GT(time, 0) << "a request for " << NativeOf(window);
  }
}
