#include "AppTestSupport.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

std::vector<Box> AppTest::Boxes;

namespace {
std::vector<AppTest::Step> RunningScript;
int Frames = 0;
int EscapeAtFrame = 0;

int CaptureBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  AppTest::Boxes.push_back({text ? text : "", caption ? caption : "", type});
  return IDOK;
}

void OnCall(LayerCall call) {
  if (call != LayerCall::SwapBuffers) return;
  size_t step = static_cast<size_t>(Frames++);
  if (step < RunningScript.size()) RunningScript[step]();
  if (Frames == EscapeAtFrame) PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1);
}
}  // namespace

void AppTest::SetUp() {
  ASSERT_TRUE(LayerDisplayAvailable()) << "these tests need an X server";
  Boxes.clear();
  LayerMessageBoxSpy = CaptureBox;
}

void AppTest::TearDown() {
  LayerCallSpy = nullptr;
  LayerMessageSpy = nullptr;
  LayerMessageBoxSpy = nullptr;
  LayerClearFaults();
}

std::vector<std::string> AppTest::BoxTexts() {
  std::vector<std::string> texts;
  for (const Box& box : Boxes) texts.push_back(box.text);
  return texts;
}

int AppTest::RunLoop(const std::vector<Step>& script) {
  RunningScript = script;
  Frames = 0;
  EscapeAtFrame = static_cast<int>(script.size()) + 200;
  LayerCallSpy = OnCall;
  char noArguments[] = "";
  int result = WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOW);
  LayerCallSpy = nullptr;
  return result;
}

int AppTest::FramesPresented() { return Frames; }

namespace {
Window NativeOf(HWND window) {
  Fl_Window* toolkit = LayerToolkitWindow(window);
  return toolkit && toolkit->shown() ? fl_xid(toolkit) : 0;
}
}  // namespace

Window AppTest::RenderingWindow() { return NativeOf(GLWindowHandle); }

Window AppTest::PanelWindow() {
  for (HWND window : LayerTopLevelWindows())
    if (window != GLWindowHandle) return NativeOf(window);
  return 0;
}

Script& operator<<(Script& script, const Script& more) {
  script.insert(script.end(), more.begin(), more.end());
  return script;
}

Script& operator<<(Script& script, AppTest::Step step) {
  script.push_back(std::move(step));
  return script;
}

Script operator<<(Script&& script, const Script& more) {
  script << more;
  return std::move(script);
}

Script operator<<(Script&& script, AppTest::Step step) {
  script << std::move(step);
  return std::move(script);
}
