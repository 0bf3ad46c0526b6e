// What the window manager is told as the program's windows come up and are
// activated, under a window manager or none: activation requests carry a
// real time, also those on the way of the keyboard focus, and a tool window
// comes up asking for no focus.
#include "LayerTestSupport.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

class FocusTest : public LayerTest {
 protected:
  // The program's two windows, shown in its order: the panel first.
  void ShowMainAndPanel() {
    Main = Create(true, WS_OVERLAPPEDWINDOW, 0, 320, 240);
    Panel = Create(false, WS_CAPTION, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, 168, 104);
    ASSERT_NE(Main, nullptr);
    ASSERT_NE(Panel, nullptr);
    ShowWindow(Panel, SW_SHOW);
    ShowWindow(Main, SW_SHOW);
  }
  HWND Main = nullptr, Panel = nullptr;

  // An activation request a window manager gets from the layer, as its
  // client message to the root window: for which window, at what time.
  struct Activation {
    Window window;
    long time;
  };

  // The activation requests made from the request on, until done holds of
  // them (or 5 s have passed), and those already sent by then.
  static std::vector<Activation> ActivationsUntil(
      const std::function<void()>& request,
      const std::function<bool(const std::vector<Activation>&)>& done) {
    Display* display = xinput::Connection();
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    request();
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    std::vector<Activation> seen;
    auto take = [&] {
      XSync(display, False);
      while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == ClientMessage && event.xclient.message_type == active)
          seen.push_back({event.xclient.window, event.xclient.data.l[1]});
      }
    };
    PumpUntil([&] {
      take();
      return done(seen);
    });
    take();
    XSelectInput(display, DefaultRootWindow(display), NoEventMask);
    return seen;
  }

  // The time the request for the window carries, or -1 without one.
  static long ActivationTimeOf(Window window, const std::function<void()>& request) {
    auto forWindow = [&](const Activation& a) { return a.window == window; };
    std::vector<Activation> seen = ActivationsUntil(request, [&](const auto& all) {
      return std::any_of(all.begin(), all.end(), forWindow);
    });
    auto found = std::find_if(seen.begin(), seen.end(), forWindow);
    return found == seen.end() ? -1 : found->time;
  }

  // Every request made until the keyboard is on the window: the window
  // manager answers after the requests, so all of them are in by then.
  static std::vector<Activation> ActivationsUntilFocused(Window window,
                                                         const std::function<void()>& request) {
    return ActivationsUntil(request, [&](const auto&) {
      return xinput::FrameOf(xinput::FocusedWindow()) == xinput::FrameOf(window);
    });
  }
};

// Time 0 asks for no activation, and window managers that prevent focus
// stealing refuse it: at start, before any event of the user's, the request
// carries a time from the X server. No window comes up with a user time of
// 0: the panel, shown before the main window, would be refused the focus
// and marked as demanding attention (kwin_x11, icewm); the main window
// shown after it takes the keyboard.
TEST_F(FocusTest, ActivationCarriesARealTimeAndNoWindowComesUpAskingForNoFocus) {
  ShowMainAndPanel();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_GT(ActivationTimeOf(NativeOf(Main), [&] { SetForegroundWindow(Main); }), 0);
  for (HWND window : {Main, Panel})
    EXPECT_NE(xinput::CardinalListProperty(NativeOf(window), "_NET_WM_USER_TIME", "CARDINAL"),
              std::vector<long>{0});
}

// The keyboard goes from one window to another as the program moves it at
// start and after a dialog (SetForegroundWindow, then SetFocus): no request
// on the way carries time 0, which window managers rank after every other
// (and mutter logs as a buggy client's).
TEST_F(FocusTest, NoActivationRequestOnTheWayOfTheFocusCarriesTimeZero) {
  ShowMainAndPanel();
  ASSERT_FALSE(HasFatalFailure());
  for (HWND window : {Main, Panel, Main}) {
    std::vector<Activation> seen = ActivationsUntilFocused(NativeOf(window), [&] {
      SetForegroundWindow(window);
      SetFocus(window);
    });
    EXPECT_FALSE(seen.empty()) << "no activation request for " << NativeOf(window);
    for (const Activation& a : seen) EXPECT_GT(a.time, 0) << "a request for " << a.window;
  }
}

}  // namespace
