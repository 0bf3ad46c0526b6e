// Start-up and teardown failures of the rendering window, reached by making
// the window layer's calls fail on purpose.
#include "AppTestSupport.h"

#include <FL/Fl.H>

#include <algorithm>

namespace {

// Expected from each failure that comes after the class is registered but before a context exists:
// the cleanup reports the context it could not delete, ahead of the box naming the cause.
const char* const NoContextToDelete = "Release of rendering context failed!";

struct StartUpFailure {
  const char* name;
  LayerCall call;
  // Compared whole and in order, so an extra, missing or swapped box fails the test.
  std::vector<std::string> boxes;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const StartUpFailure& failure, std::ostream* out) { *out << failure.name; }

class StartUpFailureTest : public AppTest, public ::testing::WithParamInterface<StartUpFailure> {};

TEST_P(StartUpFailureTest, ShowsItsBoxesInOrderReleasesWhatWasMadeAndFails) {
  const StartUpFailure& failure = GetParam();
  LayerFailCall(failure.call);
  EXPECT_FALSE(CreateGLWindow(800, 600, 32));
  EXPECT_EQ(BoxTexts(), failure.boxes);
  for (const Box& box : Boxes) {
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK | MB_ICONERROR));
  }
  // Must come before the probe below: in the RegisterClass case the armed fault would otherwise
  // hit the probe's own registration.
  LayerClearFaults();
  EXPECT_EQ(GLWindowHandle, nullptr);
  // A class name that is still registered cannot be registered again, so success here shows that
  // the failed start left no "OpenGL" class behind.
  WNDCLASSA probe{};
  probe.lpfnWndProc = DefWindowProcA;
  probe.lpszClassName = "OpenGL";
  EXPECT_NE(RegisterClassA(&probe), 0) << "the class was released";
  // Removes the probe's class, which would otherwise block the next CreateGLWindow from
  // registering the same name.
  UnregisterClassA("OpenGL", nullptr);
}

// The cases follow the order of the start-up steps. MakeCurrent lacks the context box because by
// then a context exists and its deletion succeeds. The lambda turns each name into part of the
// test's name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    EachStep, StartUpFailureTest,
    ::testing::Values(
        StartUpFailure{"RegisterClass", LayerCall::RegisterClassA,
                       {"Failed to register the window class!"}},
        StartUpFailure{"CreateWindow", LayerCall::CreateWindowExA,
                       {NoContextToDelete, "Unable to create window!"}},
        StartUpFailure{"GetDC", LayerCall::GetDC,
                       {NoContextToDelete, "Unable to get a device context!"}},
        StartUpFailure{"ChoosePixelFormat", LayerCall::ChoosePixelFormat,
                       {NoContextToDelete, "Unable to find a suitable pixel format"}},
        StartUpFailure{"SetPixelFormat", LayerCall::SetPixelFormat,
                       {NoContextToDelete, "Unable to set the pixel format"}},
        StartUpFailure{"CreateContext", LayerCall::wglCreateContext,
                       {NoContextToDelete, "Unable to create an OpenGL rendering context"}},
        StartUpFailure{"MakeCurrent", LayerCall::wglMakeCurrent,
                       {"Unable to activate OpenGL rendering context"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct TeardownFailure {
  const char* name;
  // Armed together, so one teardown can meet several failures.
  std::vector<LayerCall> calls;
  std::vector<std::string> boxes;
};

void PrintTo(const TeardownFailure& failure, std::ostream* out) { *out << failure.name; }

class TeardownFailureTest : public AppTest, public ::testing::WithParamInterface<TeardownFailure> {
};

TEST_P(TeardownFailureTest, ShowsEachFailedReleaseAndCarriesOn) {
  const TeardownFailure& failure = GetParam();
  ASSERT_TRUE(CreateGLWindow(800, 600, 32));
  // Both handles are copied before the teardown, since the checks and the cleanup after
  // KillGLWindow still need them.
  HWND window = GLWindowHandle;
  HGLRC context = GLRenderContext;
  // Armed only once the window is up, so that the faults hit the teardown and not the start.
  for (LayerCall call : failure.calls) LayerFailCall(call);
  KillGLWindow();
  EXPECT_EQ(BoxTexts(), failure.boxes);
  for (const Box& box : Boxes) EXPECT_EQ(box.caption, "Error");
  LayerClearFaults();
  bool destroyFailed = std::count(failure.calls.begin(), failure.calls.end(),
                                  LayerCall::DestroyWindow) > 0;
  // Comparing the two booleans checks both directions: the window is gone after a good destroy and
  // still found after a failed one.
  EXPECT_EQ(LayerFindWindow(window) != nullptr, destroyFailed)
      << "the window is destroyed unless destroying it failed";
  // What the faults left behind is released here for the next test. The window goes first, because
  // its class cannot be unregistered while it exists.
  if (destroyFailed) DestroyWindow(window);
  UnregisterClassA("OpenGL", GetModuleHandleA(nullptr));
  wglDeleteContext(context);  // still there if deleting it failed
}

// One fault can cause two boxes, as DestroyWindow shows. "Every" arms five faults and expects five
// boxes, so no failure stops the later releases.
INSTANTIATE_TEST_SUITE_P(
    EachStep, TeardownFailureTest,
    ::testing::Values(
        TeardownFailure{"Release", {LayerCall::wglMakeCurrentRelease},
                        {"Release of DC and RC failed!"}},
        TeardownFailure{"DeleteContext", {LayerCall::wglDeleteContext},
                        {"Release of rendering context failed!"}},
        TeardownFailure{"ReleaseDC", {LayerCall::ReleaseDC}, {"Release of device context failed!"}},
        // A class cannot be unregistered while a window of it is left.
        TeardownFailure{"DestroyWindow",
                        {LayerCall::DestroyWindow},
                        {"Unable to destroy window!", "Unable to unregister window class!"}},
        TeardownFailure{"Unregister", {LayerCall::UnregisterClassA},
                        {"Unable to unregister window class!"}},
        TeardownFailure{"Every",
                        {LayerCall::wglMakeCurrentRelease, LayerCall::wglDeleteContext,
                         LayerCall::ReleaseDC, LayerCall::DestroyWindow,
                         LayerCall::UnregisterClassA},
                        {"Release of DC and RC failed!", "Release of rendering context failed!",
                         "Release of device context failed!", "Unable to destroy window!",
                         "Unable to unregister window class!"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, AFailedStartEndsWinMainWithAFailureStatusWithoutDrawing) {
  LayerFailCall(LayerCall::wglCreateContext);
  EXPECT_NE(RunLoop({}), 0);
  EXPECT_EQ(FramesPresented(), 0);
}

TEST_F(AppTest, ARealBoxShowsTheTextCaptionedError) {
  // With no spy set, the box is really shown instead of being captured.
  LayerMessageBoxSpy = nullptr;
  // This failure shows a single box, so one Return is enough to let CreateGLWindow go on.
  LayerFailCall(LayerCall::RegisterClassA);
  // The box runs its own loop; a timer in it reads the box and dismisses it.
  static std::string caption;
  // Static because Check is a plain callback that cannot capture locals; reset below because
  // statics keep their values if the test is repeated in one process.
  static bool shown = false;
  caption.clear();
  shown = false;
  struct Dismiss {
    static void Check(void*) {
      Window box = xinput::FindByName("Error");
      // The Return key goes to the window with the focus, so Check looks again every 0.05 seconds
      // until the box exists and has it.
      if (!box || xinput::FocusedWindow() != box) return Fl::repeat_timeout(0.05, Check);
      shown = true;
      caption = xinput::TextProperty(box, "WM_NAME");
      xinput::Tap(XK_Return);
    }
  };
  // Set before the call below, which does not return until the box is dismissed.
  Fl::add_timeout(0.05, Dismiss::Check);
  EXPECT_FALSE(CreateGLWindow(800, 600, 32));
  EXPECT_TRUE(shown);
  EXPECT_EQ(caption, "Error");
}

}  // namespace
