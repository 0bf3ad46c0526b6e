// Where the keyboard is as the program starts, under each window manager:
// on the rendering window, although the panel that stays on top was shown
// first, also where the window manager prevents focus stealing; and that
// it stays there when the program brings the rendering window forward.
#include "AppTestSupport.h"

#include <chrono>
#include <functional>
#include <thread>

namespace {

// Serves the program's messages until the condition holds (true) or, for
// `holds`, until it has held for the whole time (true) or failed once.
bool Pump(const std::function<bool()>& condition, bool holds, int milliseconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (std::chrono::steady_clock::now() < end) {
    if (condition() != holds) return !holds;
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return holds;
}

// Whether the X input focus is on the window (or in its frame).
bool HasTheKeyboard(Window window) {
  return xinput::FrameOf(xinput::FocusedWindow()) == xinput::FrameOf(window);
}

TEST_F(AppTest, TheRenderingWindowHasTheKeyboardAtStartAndKeepsIt) {
  ASSERT_TRUE(CreateGLWindow(800, 600, 32));
  const Window rendering = RenderingWindow();
  auto renderingHasTheKeyboard = [&] { return HasTheKeyboard(rendering); };
  EXPECT_TRUE(Pump(renderingHasTheKeyboard, false, 5000))
      << "the keyboard is on " << xinput::FocusedWindow() << ", the panel is " << PanelWindow();
  // The window manager takes the panel on as well; the keyboard stays.
  EXPECT_TRUE(Pump(renderingHasTheKeyboard, true, 750))
      << "the keyboard went to " << xinput::FocusedWindow() << ", the panel is " << PanelWindow();
  KillGLWindow();
}

// The window a mouse button was last released on, as the program saw it.
HWND ReleasedOn = nullptr;
void NoteRelease(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_LBUTTONUP) ReleasedOn = window;
}

// A click on the background of a window, off the puzzle and the panel's
// buttons, served until the program has seen the release.
bool ClickAndServe(Window native, HWND window, int x, int y) {
  ReleasedOn = nullptr;
  LayerMessageSpy = NoteRelease;
  xinput::ClickIn(native, x, y, 1);
  return Pump([&] { return ReleasedOn == window; }, false, 5000);
}

// Tells, through the test's own connection, whether the X input focus has
// come into a window since the watch began, however briefly.
class FocusWatch {
 public:
  explicit FocusWatch(Window window) : window_(window) {
    XSelectInput(xinput::Connection(), window_, FocusChangeMask);
    XSync(xinput::Connection(), False);
  }
  bool FocusCameIn() {
    XSync(xinput::Connection(), False);
    XEvent event;
    bool came = false;
    while (XCheckTypedWindowEvent(xinput::Connection(), window_, FocusIn, &event))
      came = came || (event.xfocus.detail != NotifyInferior && event.xfocus.detail < NotifyPointer);
    return came;
  }

 private:
  Window window_;
};

// The user clicks the panel, then the rendering window, and the program
// asks for the keyboard on the rendering window once more, as it does at
// start and after a dialog: the keyboard stays there. Bringing a window to
// the front, the layer raised the panel that stays on top above it, and a
// window manager may take such a raise for a request to activate the panel
// (xfwm4 does, for another window than the one it raised last).
TEST_F(AppTest, TheKeyboardStaysOnTheRenderingWindowThatTheProgramBringsForward) {
  ASSERT_TRUE(CreateGLWindow(800, 600, 32));
  const Window rendering = RenderingWindow(), panel = PanelWindow();
  HWND panelHandle = nullptr;
  for (HWND window : LayerTopLevelWindows())
    if (window != GLWindowHandle) panelHandle = window;
  auto renderingHasTheKeyboard = [&] { return HasTheKeyboard(rendering); };
  ASSERT_TRUE(Pump(renderingHasTheKeyboard, false, 5000));
  ASSERT_TRUE(Pump(renderingHasTheKeyboard, true, 750));  // the start is over
  ASSERT_TRUE(ClickAndServe(panel, panelHandle, 3, 3));
  ASSERT_TRUE(Pump([&] { return HasTheKeyboard(panel); }, false, 5000))
      << "the keyboard is on " << xinput::FocusedWindow() << ", the panel is " << panel;
  ASSERT_TRUE(ClickAndServe(rendering, GLWindowHandle, 10, 590));
  ASSERT_TRUE(Pump(renderingHasTheKeyboard, false, 5000))
      << "the keyboard is on " << xinput::FocusedWindow() << ", the panel is " << panel;
  FocusWatch panelWatch(panel);
  SetForegroundWindow(GLWindowHandle);
  SetFocus(GLWindowHandle);
  EXPECT_TRUE(Pump(renderingHasTheKeyboard, true, 750))
      << "the keyboard went to " << xinput::FocusedWindow() << ", the panel is " << panel;
  EXPECT_FALSE(panelWatch.FocusCameIn()) << "the panel had the keyboard for a moment";
  KillGLWindow();
}

}  // namespace
