// Device contexts, pixel formats and GL contexts over GLX, on real windows.
#include "LayerTestSupport.h"

#include "platform/GL.h"
#include "platform/SwapControl.h"

#include <X11/Xutil.h>

#include <chrono>

namespace {

// Takes a window through the whole chain that drawing needs, from device context and pixel format
// to GL context and presented frame, and checks each link on a real X window. The descriptor built
// here is the request that the fixture and several tests share; tests of refusals alter a copy of
// it. The fixture sets up the chain but leaves the context not current, so a test that draws first
// makes it current, then shows the window and waits until it is viewable. The last tests arm
// faults in the layer and expect the matching call to fail.
PIXELFORMATDESCRIPTOR Request() {
  PIXELFORMATDESCRIPTOR request{};
  request.nSize = sizeof(request);
  request.nVersion = 1;
  request.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  request.iPixelType = PFD_TYPE_RGBA;
  request.cColorBits = 32;
  request.cDepthBits = 16;
  return request;
}

class WglTest : public LayerTest {
 protected:
  // The order is fixed: a context can be created only for a device context whose pixel format is
  // already set. A failed step ends SetUp there and skips the test body, but TearDown still runs.
  void SetUp() override {
    LayerTest::SetUp();
    window = Create(true);
    ASSERT_NE(window, nullptr);
    dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    PIXELFORMATDESCRIPTOR request = Request();
    format = ChoosePixelFormat(dc, &request);
    ASSERT_NE(format, 0);
    ASSERT_TRUE(SetPixelFormat(dc, format, &request));
    context = wglCreateContext(dc);
    ASSERT_NE(context, nullptr);
  }
  void TearDown() override {
    // Releases the context before it is deleted. The context is null here when SetUp stopped early
    // or a test has already deleted it.
    wglMakeCurrent(nullptr, nullptr);
    if (context) wglDeleteContext(context);
    LayerTest::TearDown();
  }

  // Clears the back buffer to a colour, presents it, and reads the window's
  // centre pixel back from the X server.
  unsigned long PresentAndRead(float r, float g, float b) {
    glClearColor(r, g, b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SwapBuffers(dc);
    // The pixel is read over another X connection than the one GL draws through, so the drawing
    // has to be complete before the read is asked for.
    glFinish();
    Window native = NativeOf(window);
    // The point (160, 120) is the middle of the default 320 by 240 window. XGetImage fails on a
    // window that is not viewable, so callers wait for that first.
    XImage* image = XGetImage(xinput::Connection(), native, 160, 120, 1, 1, AllPlanes, ZPixmap);
    // A failed read looks like black, so callers present other colours, which a failure cannot
    // match.
    if (!image) return 0;
    unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    // Keeps the low 24 bits, the colour, and drops whatever the server puts above them: pure red
    // compares as 0xFF0000.
    return pixel & 0xFFFFFF;
  }

  HWND window = nullptr;
  HDC dc = nullptr;
  int format = 0;
  HGLRC context = nullptr;
};

TEST_F(WglTest, AContextIsCurrentBeforeTheWindowIsShownAndDrawsIntoItAfterwards) {
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  ASSERT_NE(glGetString(GL_VERSION), nullptr) << "current before the window exists on screen";
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  EXPECT_GE(depthBits, 16);
  GLboolean doubleBuffered = GL_FALSE;
  glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
  EXPECT_TRUE(doubleBuffered);

  ShowWindow(window, SW_SHOW);
  SetFocus(window);
  ASSERT_TRUE(PumpUntil([&] { return xinput::Viewable(NativeOf(window)); }));
  EXPECT_EQ(PresentAndRead(1, 0, 0), 0xFF0000ul);
  // A second colour shows that the read follows each new frame and does not return the earlier
  // picture.
  EXPECT_EQ(PresentAndRead(0, 0, 1), 0x0000FFul);
}

TEST_F(WglTest, TheContextFollowsTheWindowThroughHideAndShow) {
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  ShowWindow(window, SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return xinput::Viewable(NativeOf(window)); }));
  ShowWindow(window, SW_HIDE);
  EXPECT_NE(glGetString(GL_VERSION), nullptr) << "hiding keeps the context current";
  ShowWindow(window, SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return xinput::Viewable(NativeOf(window)); }));
  EXPECT_EQ(PresentAndRead(0, 1, 0), 0x00FF00ul);
}

TEST_F(WglTest, ReleasingSucceedsWithoutACurrentContextAndDeletingNeedsALiveOne) {
  EXPECT_TRUE(wglMakeCurrent(nullptr, nullptr));
  // A null context releases too, even when a device context is given.
  EXPECT_TRUE(wglMakeCurrent(dc, nullptr));
  EXPECT_FALSE(wglDeleteContext(nullptr));
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  // The context is deleted while it is current. Its handle is dead from then on, so deleting it
  // again or making it current must fail.
  EXPECT_TRUE(wglDeleteContext(context));
  EXPECT_FALSE(wglDeleteContext(context));
  EXPECT_FALSE(wglMakeCurrent(dc, context));
  // Keeps TearDown from deleting the dead handle once more.
  context = nullptr;
}

TEST_F(WglTest, TheDeviceContextIsTheWindowsOwnUntilItIsDestroyed) {
  EXPECT_EQ(GetDC(window), dc);
  EXPECT_EQ(ReleaseDC(window, dc), 1);
  EXPECT_EQ(GetDC(window), dc);
  HWND other = Create(true);
  EXPECT_EQ(ReleaseDC(other, dc), 0) << "not that window's device context";
  PIXELFORMATDESCRIPTOR request = Request();
  EXPECT_TRUE(SetPixelFormat(dc, format, &request)) << "the same format again is fine";
  EXPECT_FALSE(SetPixelFormat(dc, format + 1, &request)) << "a format is set once";
}

TEST_F(WglTest, ARequestThatNoVisualMeetsHasNoFormat) {
  PIXELFORMATDESCRIPTOR request = Request();
  request.dwFlags &= ~PFD_SUPPORT_OPENGL;
  EXPECT_EQ(ChoosePixelFormat(dc, &request), 0);
  // Starts from a fresh request, so that the depth alone is the reason for the second refusal.
  request = Request();
  request.cDepthBits = 200;
  EXPECT_EQ(ChoosePixelFormat(dc, &request), 0);
}

// Xvfb has no display for a swap to wait for: PresentFrame paces the frames.
TEST_F(WglTest, PresentingFramesRunsNoFasterThanTheDisplay) {
  ASSERT_TRUE(wglMakeCurrent(dc, context));
  ShowWindow(window, SW_SHOW);
  ASSERT_TRUE(PumpUntil([&] { return xinput::Viewable(NativeOf(window)); }));
  // The clock starts once the window is on the screen, so the time taken to show it does not
  // count. The 450 ms asked for below are 27 intervals of 1/60 s, three fewer than the 30 frames
  // presented.
  auto start = std::chrono::steady_clock::now();
  for (int frame = 0; frame < 30; ++frame) {
    glClear(GL_COLOR_BUFFER_BIT);
    PresentFrame(dc);
  }
  glFinish();
  // 30 frames of a 60 Hz display take half a second; allow for the phase of
  // the first one.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450));
}

// Making a context current and releasing it go through the same function but are separate faults,
// so the name tells them apart in a failure message.
struct FaultCase {
  LayerCall call;
  const char* name;
};

TEST_F(WglTest, EachInjectedFaultFailsItsCallAsThePlatformWould) {
  PIXELFORMATDESCRIPTOR request = Request();
  const FaultCase cases[] = {
      {LayerCall::GetDC, "GetDC"},
      {LayerCall::ReleaseDC, "ReleaseDC"},
      {LayerCall::ChoosePixelFormat, "ChoosePixelFormat"},
      {LayerCall::SetPixelFormat, "SetPixelFormat"},
      {LayerCall::wglCreateContext, "wglCreateContext"},
      {LayerCall::wglMakeCurrent, "wglMakeCurrent"},
      {LayerCall::wglMakeCurrentRelease, "wglMakeCurrent release"},
      {LayerCall::wglDeleteContext, "wglDeleteContext"},
  };
  for (const FaultCase& c : cases) {
    // Disarms the fault of the round before, so that each call fails through its own fault and not
    // through an earlier one.
    LayerClearFaults();
    LayerFailCall(c.call);
    bool failed = false;
    switch (c.call) {
      case LayerCall::GetDC: failed = GetDC(window) == nullptr; break;
      case LayerCall::ReleaseDC: failed = ReleaseDC(window, dc) == 0; break;
      case LayerCall::ChoosePixelFormat: failed = ChoosePixelFormat(dc, &request) == 0; break;
      case LayerCall::SetPixelFormat: failed = !SetPixelFormat(dc, format, &request); break;
      case LayerCall::wglCreateContext: failed = wglCreateContext(dc) == nullptr; break;
      case LayerCall::wglMakeCurrent: failed = !wglMakeCurrent(dc, context); break;
      case LayerCall::wglMakeCurrentRelease: failed = !wglMakeCurrent(nullptr, nullptr); break;
      case LayerCall::wglDeleteContext: failed = !wglDeleteContext(context); break;
      // A case added to the table without a branch here leaves failed false, and the check below
      // reports it by name.
      default: break;
    }
    EXPECT_TRUE(failed) << c.name;
  }
  LayerClearFaults();
  EXPECT_NE(GetDC(window), nullptr) << "cleared faults leave the calls working";
}

TEST_F(LayerTest, InjectedFaultsFailWindowAndClassCalls) {
  LayerFailCall(LayerCall::CreateWindowExA);
  EXPECT_EQ(Create(false), nullptr);
  // Without this the next Create would meet the same fault and there would be no window for the
  // DestroyWindow check.
  LayerClearFaults();
  HWND window = Create(false);
  LayerFailCall(LayerCall::DestroyWindow);
  EXPECT_FALSE(DestroyWindow(window));
  LayerFailCall(LayerCall::UnregisterClassA);
  EXPECT_FALSE(UnregisterClassA("Unregistered", nullptr));
  LayerFailCall(LayerCall::RegisterClassA);
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.lpszClassName = "NeverRegistered";
  EXPECT_EQ(RegisterClassA(&windowClass), 0);
  // No fault may still be armed when the fixture's TearDown runs after this test.
  LayerClearFaults();
}

}  // namespace
