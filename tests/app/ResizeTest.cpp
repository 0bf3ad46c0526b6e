// Resizing and minimising the rendering window (run with a window manager).
#include "AppTestSupport.h"

#include "platform/GL.h"
#include "render/Render.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace {

struct Viewport {
  // The four fields must stay GLints next to each other in this order, because one glGetIntegerv
  // call writes all of them through the address of x.
  GLint x, y, width, height;
};

Viewport CurrentViewport() {
  Viewport viewport{};
  glGetIntegerv(GL_VIEWPORT, &viewport.x);
  return viewport;
}

bool ProjectionIsFinite() {
  GLdouble matrix[16];
  glGetDoublev(GL_PROJECTION_MATRIX, matrix);
  // One NaN or infinity is enough to fail. Dividing by a client height of zero would leave such a
  // value in the matrix.
  for (GLdouble value : matrix)
    if (!std::isfinite(value)) return false;
  return true;
}

TEST_F(AppTest, AResizeByHandSetsTheViewportToTheClientSizeAndMinimisingToZeroByOne) {
  Viewport atStart{}, resized{}, minimised{};
  int pickHeightResized = 0;
  bool finiteWhenMinimised = false;
  std::vector<Step> script = Wait(2);
  script << [&] {
    atStart = CurrentViewport();
    XResizeWindow(xinput::Connection(), RenderingWindow(), 640, 480);
    // XSync waits only until the server has taken the request. The new size reaches the program
    // later, as messages, so it is read in a step after a further Wait.
    XSync(xinput::Connection(), False);
  };
  script << Wait(20) << [&] {
    resized = CurrentViewport();
    pickHeightResized = PickClientHeight;
    XIconifyWindow(xinput::Connection(), RenderingWindow(), DefaultScreen(xinput::Connection()));
    XSync(xinput::Connection(), False);
  };
  script << Wait(20) << [&] {
    minimised = CurrentViewport();
    finiteWhenMinimised = ProjectionIsFinite();
    PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1);
  };
  ASSERT_EQ(RunLoop(script), 0);
  EXPECT_EQ(atStart.width, 800);
  EXPECT_EQ(atStart.height, 600);
  EXPECT_EQ(resized.width, 640);
  EXPECT_EQ(resized.height, 480);
  EXPECT_EQ(pickHeightResized, 480);
  // A minimised client area counts as 0 by 0, and the height is raised to 1. The aspect ratio is
  // then 0 / 1 = 0, which is finite, where 0 / 0 would not be.
  EXPECT_EQ(minimised.width, 0);
  EXPECT_EQ(minimised.height, 1);
  EXPECT_TRUE(finiteWhenMinimised) << "no division by zero in the projection";
}

// Maps window again after a pause, from a connection of its own, as a
// click on a task bar entry would: the window manager restores it.
std::thread RestoreAfter(Window window, std::chrono::milliseconds pause) {
  // The captures are by value because the thread outlives this call. The caller must join the
  // thread it gets.
  return std::thread([window, pause] {
    std::this_thread::sleep_for(pause);
    Display* display = XOpenDisplay(nullptr);
    XMapWindow(display, window);
    XCloseDisplay(display);
  });
}

// Nothing of a minimised window can be seen, so a spinning puzzle presents
// no frames until the window is restored; then it spins on.
TEST_F(AppTest, ASpinningPuzzleMinimisedPresentsNoFramesUntilRestored) {
  using Clock = std::chrono::steady_clock;
  std::vector<Clock::time_point> frames;
  std::thread restore;
  std::vector<Step> script = Wait(2);
  script << [] { SpinStep = 0.1f; };
  script << Wait(5) << [&] {
    LetBeStill();
    EveryFrame = [&] { frames.push_back(Clock::now()); };
    XIconifyWindow(xinput::Connection(), RenderingWindow(), DefaultScreen(xinput::Connection()));
    XSync(xinput::Connection(), False);
    restore = RestoreAfter(RenderingWindow(), std::chrono::milliseconds(1000));
  };
  script << Wait(40) << [] { PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1); };
  const int result = RunLoop(script);
  // Join before the first ASSERT: a failing one returns from the test, and destroying a thread
  // still joinable would terminate the whole program.
  restore.join();
  ASSERT_EQ(result, 0);
  double longestPauseMs = 0;
  // Frames at 0, 16 and 1040 ms give gaps of 16 and 1024, so the longest is 1024. With fewer than
  // two frames it stays 0 and the test fails. The limit of 700 leaves 300 ms of the restore's
  // delay for frames presented before the minimising takes hold.
  for (size_t k = 1; k < frames.size(); ++k)
    longestPauseMs = std::max(
        longestPauseMs, std::chrono::duration<double, std::milli>(frames[k] - frames[k - 1]).count());
  EXPECT_GT(longestPauseMs, 700) << "frames went on while minimised";
  EXPECT_NEAR(SpinStep, 0.1f, 1e-6f) << "the spin goes on after the restore";
}

TEST_F(AppTest, TheRenderingWindowsFrameIsAtTheTopLeftOfTheScreen) {
  ASSERT_TRUE(CreateGLWindow(800, 600, 32));
  Window native = RenderingWindow();
  std::vector<long> extents;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  // The window manager sets the property in its own time, so messages are served while waiting,
  // for three seconds at most.
  while (extents.size() != 4 && std::chrono::steady_clock::now() < deadline) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    extents = xinput::CardinalListProperty(native, "_NET_FRAME_EXTENTS", "CARDINAL");
  }
  ASSERT_EQ(extents.size(), 4u);
  int x, y;
  xinput::RootPosition(native, x, y);
  // The property lists left, right, top, bottom. With a border of 5 and a title bar of 24, a frame
  // at (0, 0) puts the client area at (5, 24), hence entries 0 and 2.
  EXPECT_EQ(x, extents[0]) << "the frame's left edge is at the screen's";
  EXPECT_EQ(y, extents[2]) << "the frame's top edge is at the screen's";
  KillGLWindow();
}

}  // namespace
