/*
 * Runs the program's own WinMain inside a test and drives it from its frames. Each SwapBuffers
 * call reaches OnCall, which runs the next script step and posts a message to bring on another
 * frame, while message boxes are recorded instead of shown. The script and counters are shared by
 * the whole process, so runs cannot overlap. Other helpers send real X input and find the native
 * windows.
 */
#include "AppTestSupport.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

std::vector<Box> AppTest::Boxes;
AppTest::Step AppTest::EveryFrame;

#include <X11/extensions/XTest.h>

namespace {
constexpr UINT KeepFramesComing = 0x0400 + 99;  // goes to default processing

std::vector<AppTest::Step> RunningScript;
int Frames = 0;
int EscapeAtFrame = 0;
bool Ticking = true;

// Answers IDOK at once, so no box holds up the loop; null strings are stored as empty.
int CaptureBox(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  AppTest::Boxes.push_back({text ? text : "", caption ? caption : "", type});
  return IDOK;
}

void OnCall(LayerCall call) {
  if (call != LayerCall::SwapBuffers) return;
  // The count rises before the step runs: step 0 runs at the first swap, when FramesPresented
  // already gives 1.
  size_t step = static_cast<size_t>(Frames++);
  if (AppTest::EveryFrame) AppTest::EveryFrame();
  if (step < RunningScript.size()) RunningScript[step]();
  if (Frames == EscapeAtFrame) PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1);
  if (Ticking) PostMessageA(GLWindowHandle, KeepFramesComing, 0, 0);
}
}  // namespace

void AppTest::SetUp() {
  ASSERT_TRUE(LayerDisplayAvailable()) << "these tests need an X server";
  Boxes.clear();
  LayerMessageBoxSpy = CaptureBox;
}

// The spies are process-wide, so one left set would act in the next test.
void AppTest::TearDown() {
  EveryFrame = nullptr;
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
  // Ends a run that does not close itself: with 3 steps, Escape is posted at swap 203.
  EscapeAtFrame = static_cast<int>(script.size()) + 200;
  Ticking = true;
  LayerCallSpy = OnCall;
  char noArguments[] = "";
  int result = WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOW);
  LayerCallSpy = nullptr;
  return result;
}

int AppTest::FramesPresented() { return Frames; }

// Stops the posted messages, not the frame count; Escape still waits for its frame, so a script
// that goes still can use EscapeAfter to end the run.
void AppTest::LetBeStill() { Ticking = false; }

void AppTest::EscapeAfter(int milliseconds, bool backToTheWindow) {
  // Everything that asks the server for an answer comes first: the client
  // sleeps from the delayed event on.
  Display* display = xinput::Connection();
  const KeyCode escape = XKeysymToKeycode(display, XK_Escape);
  int x = 0, y = 0;
  xinput::RootPosition(RenderingWindow(), x, y);
  const auto pause = static_cast<unsigned long>(milliseconds);
  if (backToTheWindow) {
    XTestFakeMotionEvent(display, -1, x + 10, y + 590, pause);  // the background
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
  }
  // Only the first event sent carries the pause: the motion if there is a click, otherwise this
  // key press.
  XTestFakeKeyEvent(display, escape, True, backToTheWindow ? 0 : pause);
  XTestFakeKeyEvent(display, escape, False, 0);
  XFlush(display);  // not XSync, which would wait out the pause
}

namespace {
Window NativeOf(HWND window) {
  Fl_Window* toolkit = LayerToolkitWindow(window);
  // A toolkit window has no X window until it is shown, so 0 stands for none.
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
  // The named script is an lvalue here, so this calls the reference overload, not itself.
  script << more;
  return std::move(script);
}

Script operator<<(Script&& script, AppTest::Step step) {
  script << std::move(step);
  return std::move(script);
}
