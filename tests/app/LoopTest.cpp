// The frame loop: messages before frames, and the two ways it ends.
#include "AppTestSupport.h"

#include "mesh/Mesh.h"
#include "panel/UMain.h"
#include "render/Render.h"

#include "platform/GL.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <X11/Xutil.h>

#include <algorithm>

namespace {

constexpr UINT Marker = 0x0400 + 7;  // a message of our own for the rendering window

// "frame" for each presented frame and "message" for each marker message the
// window procedure receives, in the order they happen.
std::vector<std::string> Timeline;

void RecordFrames(LayerCall call) {
  if (call == LayerCall::SwapBuffers) Timeline.push_back("frame");
}

void RecordMarkers(HWND, UINT message, WPARAM, LPARAM) {
  if (message == Marker) Timeline.push_back("message");
  if (message == WM_KEYDOWN) Timeline.push_back("escape");
  if (message == WM_CLOSE) Timeline.push_back("close");
}

class LoopTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Timeline.clear();
    LayerMessageSpy = RecordMarkers;
  }
  // Runs the loop with the timeline recorded beside the script.
  int Run(std::vector<Step> script) {
    for (Step& step : script)
      step = [step] {
        RecordFrames(LayerCall::SwapBuffers);
        step();
      };
    return RunLoop(script);
  }
  static Step Post(int count) {
    return [count] {
      for (int i = 0; i < count; ++i) PostMessageA(GLWindowHandle, Marker, 0, 0);
    };
  }
  static Step PostEscape() {
    return [] { PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1); };
  }
};

TEST_F(LoopTest, WaitingMessagesGoBeforeTheNextFrameAndEscapeEndsAfterOneMoreFrame) {
  std::vector<Step> script = Wait(2);
  script << Post(3) << Wait(2) << PostEscape();
  EXPECT_EQ(Run(script), 0);
  std::vector<std::string> expected = {"frame", "frame", "frame", "message", "message",
                                       "message", "frame", "frame", "frame", "escape"};
  // The frame after the escape key-down is presented, then the loop ends.
  EXPECT_EQ(std::vector<std::string>(Timeline.begin(), Timeline.end()), expected);
  EXPECT_EQ(FramesPresented(), 7);
  EXPECT_EQ(GLWindowHandle, nullptr);
  EXPECT_EQ(LayerTopLevelWindows().size(), 1u) << "only the control panel is left";
}

// However short the press: its key-down and key-up both come before the
// next frame, posted or typed at the keyboard.
struct QuickEscape {
  const char* name;
  void (*tap)();
};

class QuickEscapeTest : public LoopTest, public ::testing::WithParamInterface<QuickEscape> {};

TEST_P(QuickEscapeTest, EndsTheLoopAfterTheNextFrame) {
  std::vector<Step> script = Wait(2);
  script << GetParam().tap << Wait(20);
  EXPECT_EQ(Run(script), 0);
  EXPECT_EQ(FramesPresented(), 4) << "the frame after the tap ended the loop";
}

INSTANTIATE_TEST_SUITE_P(
    Taps, QuickEscapeTest,
    ::testing::Values(QuickEscape{"Posted",
                                  [] {
                                    PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1);
                                    PostMessageA(GLWindowHandle, WM_KEYUP, VK_ESCAPE, 0xC0000001);
                                  }},
                      QuickEscape{"Typed",
                                  [] {
                                    xinput::Key(XK_Escape, true);
                                    xinput::Key(XK_Escape, false);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoopTest, TheCloseRequestEndsTheLoopWithQuitCodeZeroAndLeavesThePanelOpen) {
  std::vector<Step> script = Wait(2);
  script << [] { xinput::RequestClose(RenderingWindow()); };
  script << Wait(50);
  EXPECT_EQ(Run(script), 0);
  EXPECT_LT(FramesPresented(), 50) << "the quit message ended the loop";
  ASSERT_FALSE(Timeline.empty());
  EXPECT_EQ(std::count(Timeline.begin(), Timeline.end(), "close"), 1);
  EXPECT_EQ(GLWindowHandle, nullptr);
  // The panel refuses to close, so it stays shown, on the screen too.
  EXPECT_TRUE(IsWindowVisible(frmMain->Handle));
  EXPECT_TRUE(PanelWindow() != 0 && xinput::Viewable(PanelWindow()));
  EXPECT_TRUE(Boxes.empty());
}

TEST_F(LoopTest, EscapeFromTheKeyboardEndsTheLoop) {
  std::vector<Step> script = Wait(2);
  script << [] {
    xinput::Key(XK_Escape, true);
  };
  script << Wait(100);
  int result = Run(script);
  xinput::Key(XK_Escape, false);
  EXPECT_EQ(result, 0);
  EXPECT_LT(FramesPresented(), 20);
}

// Frames only when the picture can change: a still puzzle presents none
// until a message comes, here the Escape typed a second later.
TEST_F(LoopTest, AStillPuzzlePresentsNoFrameUntilTheNextMessage) {
  int framesWhenLeft = 0;
  std::vector<Step> script = Wait(3);
  script << [&] {
    LetBeStill();
    EscapeAfter(1000);
    framesWhenLeft = FramesPresented();
  };
  EXPECT_EQ(RunLoop(script), 0);
  EXPECT_EQ(FramesPresented(), framesWhenLeft + 1) << "only the frame after Escape";
}

TEST_F(LoopTest, ASpinningPuzzleKeepsPresentingChangingFramesWithoutMessages) {
  int framesWhenLeft = 0;
  TVertex atStart{};
  std::vector<Step> script = Wait(2);
  script << [] { xinput::Tap(XK_d); };
  script << Wait(2) << [&] {
    LetBeStill();
    EscapeAfter(500);
    framesWhenLeft = FramesPresented();
    atStart = FaceTriangles[1][0]->V1;
  };
  EXPECT_EQ(RunLoop(script), 0);
  EXPECT_NEAR(SpinStep, 0.1f, 1e-6f);
  EXPECT_GE(FramesPresented() - framesWhenLeft, 10) << "half a second of spinning";
  const TVertex& now = FaceTriangles[1][0]->V1;
  EXPECT_TRUE(now.X != atStart.X || now.Y != atStart.Y || now.Z != atStart.Z);
}

TEST_F(LoopTest, ATurnTakesTwelveFramesAndThenTheFramesStop) {
  constexpr int CentreX = 400, CentreY = 300;  // face 7's centre sticker at start
  std::vector<int32_t> degreesLeft;
  bool watching = false;
  EveryFrame = [&] {
    if (watching) degreesLeft.push_back(TurnDegreesLeft);
  };
  std::vector<Step> script = Wait(2);
  script << [&] {
    LetBeStill();
    watching = true;
    xinput::ClickIn(RenderingWindow(), CentreX, CentreY, 1);
    EscapeAfter(1000);
  };
  EXPECT_EQ(RunLoop(script), 0);
  // The 12 steps of the turn, then only the frame after Escape.
  const std::vector<int32_t> expected = {66, 60, 54, 48, 42, 36, 30, 24, 18, 12, 6, 0, 0};
  EXPECT_EQ(degreesLeft, expected);
}

TEST_F(LoopTest, ADragTurnsTheViewInTheNextFrame) {
  std::vector<float> angles;
  EveryFrame = [&] { angles.push_back(ViewAngleX); };
  std::vector<Step> script = Wait(2);
  script << [] {
    xinput::MoveInto(RenderingWindow(), 40, 500);  // background
    xinput::Button(1, true);
  };
  script << [&] {
    LetBeStill();
    angles.clear();
    xinput::MoveInto(RenderingWindow(), 80, 500);
    EscapeAfter(1000);
  };
  int result = RunLoop(script);
  xinput::Button(1, false);
  EXPECT_EQ(result, 0);
  // The frame after the movement shows all of it; then only Escape's frame.
  EXPECT_EQ(angles, std::vector<float>({20.0f, 20.0f}));
}

// The panel's button acts on the puzzle through a message to the panel; the
// loop shows its effect in a frame of its own before any input reaches the
// rendering window. (A repaint, which presents too, is not such a frame.)
bool WindowHeardSomething = false;
bool RepaintComing = false;
void NoteRenderingWindowMessages(HWND window, UINT message, WPARAM, LPARAM) {
  if (window != GLWindowHandle) return;
  if (message >= WM_KEYDOWN && message <= WM_MOUSEWHEEL) WindowHeardSomething = true;
  if (message == WM_PAINT) RepaintComing = true;
}

TEST_F(LoopTest, AScrambleFromThePanelIsShownAtOnce) {
  TStickerState solved{};
  int scrambledFrames = 0;
  WindowHeardSomething = true;  // not counting before the click
  EveryFrame = [&] {
    if (!RepaintComing) scrambledFrames += !WindowHeardSomething && Stickers != solved;
    RepaintComing = false;
  };
  std::vector<Step> script = Wait(2);
  script << [&] {
    solved = Stickers;
    LetBeStill();
    WindowHeardSomething = false;
    LayerMessageSpy = NoteRenderingWindowMessages;
    xinput::ClickIn(PanelWindow(), 8 + 75, 72 + 12, 1);  // "Sc&ramble"
    EscapeAfter(1000, true);
  };
  EXPECT_EQ(RunLoop(script), 0);
  EXPECT_GE(scrambledFrames, 1);
}

// A box runs its own loop inside the handler that opened it; an expose of the
// rendering window meanwhile repaints it with the picture it had, and the
// spin does not advance.
constexpr UINT OpenBox = 0x0400 + 8;
constexpr unsigned long Magenta = 0xFF00FF;
Window Cover = 0;
int FramesInBox = 0;
int MagentaAfterExpose = -1;
bool MeshStill = false;
TVertex MeshAtBox{};

int CountPixels(Window window, unsigned long colour) {
  int width = 0, height = 0;
  xinput::Size(window, width, height);
  XImage* image = XGetImage(xinput::Connection(), window, 0, 0, width, height, AllPlanes, ZPixmap);
  if (!image) return -1;
  int count = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) count += (XGetPixel(image, x, y) & 0xFFFFFF) == colour;
  XDestroyImage(image);
  return count;
}

void CoverTheWindow(void*) {
  Display* display = xinput::Connection();
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;
  attributes.background_pixel = Magenta;
  Cover = XCreateWindow(display, DefaultRootWindow(display), 200, 150, 400, 300, 0,
                        CopyFromParent, InputOutput, CopyFromParent,
                        CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display, Cover);
  XSync(display, False);
}

void Uncover(void*) {
  XDestroyWindow(xinput::Connection(), Cover);
  XSync(xinput::Connection(), False);
}

void LookAndDismiss(void*) {
  glFinish();
  MagentaAfterExpose = CountPixels(AppTest::RenderingWindow(), Magenta);
  const TVertex& now = FaceTriangles[1][0]->V1;
  MeshStill = now.X == MeshAtBox.X && now.Y == MeshAtBox.Y && now.Z == MeshAtBox.Z;
  if (Fl_Window* box = Fl::modal()) box->hide();
}

void RunBoxOnOpenBox(HWND, UINT message, WPARAM, LPARAM) {
  if (message != OpenBox) return;
  MeshAtBox = FaceTriangles[1][0]->V1;
  int framesBefore = AppTest::FramesPresented();
  LayerMessageBoxSpy = nullptr;
  Fl::add_timeout(0.3, CoverTheWindow);
  Fl::add_timeout(0.6, Uncover);
  Fl::add_timeout(1.2, LookAndDismiss);
  MessageBoxA(nullptr, "A box over the puzzle", "Error", MB_OK | MB_ICONERROR);
  FramesInBox = AppTest::FramesPresented() - framesBefore;
  PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1);
}

TEST_F(LoopTest, AnExposeWhileABoxIsOpenRepaintsThePictureWithoutAdvancingTheSpin) {
  std::vector<Step> script = Wait(2);
  script << [] { SpinStep = 0.05f; } << Wait(2) << [] {
    LetBeStill();
    PostMessageA(GLWindowHandle, OpenBox, 0, 0);
  };
  LayerMessageSpy = RunBoxOnOpenBox;
  EXPECT_EQ(RunLoop(script), 0);
  EXPECT_GE(FramesInBox, 1) << "the expose repainted the window";
  EXPECT_EQ(MagentaAfterExpose, 0) << "what covered the window is painted over";
  EXPECT_TRUE(MeshStill) << "the spin advanced only in the frame loop";
}

}  // namespace
