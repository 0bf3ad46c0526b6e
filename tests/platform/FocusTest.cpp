// What the window manager is told as the program's windows come up and are
// activated, under a window manager or none: activation requests carry a
// real time, and a tool window comes up asking for no focus.
#include "LayerTestSupport.h"

#include <functional>
#include <vector>

namespace {

class FocusTest : public LayerTest {
 protected:
  // The activation request a window manager gets from the layer, as its
  // client message to the root window: the time it carries.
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
