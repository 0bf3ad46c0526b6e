// Where the keyboard is as the program starts, under each window manager:
// on the rendering window, although the panel that stays on top was shown
// first, also where the window manager prevents focus stealing.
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

TEST_F(AppTest, TheRenderingWindowHasTheKeyboardAtStartAndKeepsIt) {
  ASSERT_TRUE(CreateGLWindow(800, 600, 32));
  const Window rendering = RenderingWindow();
  auto renderingHasTheKeyboard = [&] { return xinput::FrameOf(xinput::FocusedWindow()) == xinput::FrameOf(rendering); };
  EXPECT_TRUE(Pump(renderingHasTheKeyboard, false, 5000))
      << "the keyboard is on " << xinput::FocusedWindow() << ", the panel is " << PanelWindow();
  // The window manager takes the panel on as well; the keyboard stays.
  EXPECT_TRUE(Pump(renderingHasTheKeyboard, true, 750))
      << "the keyboard went to " << xinput::FocusedWindow() << ", the panel is " << PanelWindow();
}

}  // namespace
