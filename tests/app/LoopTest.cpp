// The frame loop: messages before frames, and the two ways it ends.
#include "AppTestSupport.h"

#include "panel/UMain.h"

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

TEST_F(LoopTest, AnEscapeKeyDownAndUpBetweenTwoFramesIsMissed) {
  std::vector<Step> script = Wait(2);
  script << [] {
    PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1);
    PostMessageA(GLWindowHandle, WM_KEYUP, VK_ESCAPE, 0xC0000001);
  };
  script << Wait(5) << PostEscape();
  EXPECT_EQ(Run(script), 0);
  EXPECT_EQ(FramesPresented(), 10) << "only the later Escape ended the loop";
}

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

}  // namespace
