// Window classes and windows on a real X server.
#include "LayerTestSupport.h"

namespace {

// What WatchCreate saw of the last creation. The texts are copied into strings because the
// pointers inside the create structure need not stay valid once the message has been answered.
struct CreateSeen {
  bool during = false;
  CREATESTRUCTA create{};
  std::string name, className;
};
CreateSeen Seen;

LRESULT WatchCreate(HWND, UINT message, WPARAM, LPARAM lParam, bool& handled) {
  if (message != WM_CREATE) return 0;
  Seen.during = true;
  Seen.create = *reinterpret_cast<CREATESTRUCTA*>(lParam);
  Seen.name = Seen.create.lpszName;
  Seen.className = Seen.create.lpszClass;
  handled = true;
  return 0;
}

// Claims WM_CREATE alone and answers it with -1, which on Win32 makes the creation fail; for other
// messages handled becomes false.
LRESULT RefuseCreate(HWND, UINT message, WPARAM, LPARAM, bool& handled) {
  handled = message == WM_CREATE;
  return handled ? -1 : 0;
}

TEST_F(LayerTest, CreationSendsTheCreateMessageWithItsArgumentsBeforeReturning) {
  Seen = {};
  // The override has to be in place before Create, because the message arrives while that call is
  // still running.
  Override = WatchCreate;
  HWND window = Create(true, WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW, 400, 300);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(Seen.during);
  EXPECT_EQ(Seen.name, "Layer test");
  EXPECT_EQ(Seen.className, "LayerTestGL");
  EXPECT_EQ(Seen.create.cx, 400);
  EXPECT_EQ(Seen.create.cy, 300);
  EXPECT_EQ(Seen.create.dwExStyle, static_cast<DWORD>(WS_EX_APPWINDOW));
  EXPECT_EQ(Log.front().message, static_cast<UINT>(WM_CREATE));
  EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(LayerTest, ACreateMessageAnsweredWithMinusOneFailsTheCreation) {
  Override = RefuseCreate;
  EXPECT_EQ(Create(false), nullptr);
  // The refused window still gets its destroy message, so a handler can release there what it set
  // up before the refusal.
  EXPECT_TRUE(Saw(WM_DESTROY));
}

TEST_F(LayerTest, ClassesRegisterOnceAndUnregisterOnlyWhenNoWindowUsesThem) {
  WNDCLASSA again{};
  again.lpfnWndProc = DefWindowProcA;
  again.lpszClassName = "layertestgl";  // names compare without case
  // RegisterClassA returns 0 on failure. The name differs only in case from the class that the
  // windows here use, so it counts as a duplicate.
  EXPECT_EQ(RegisterClassA(&again), 0);
  HWND window = Create(true);
  ASSERT_NE(window, nullptr);
  // A live window of the class blocks unregistering it.
  EXPECT_FALSE(UnregisterClassA("LayerTestGL", GetModuleHandleA(nullptr)));
  EXPECT_TRUE(DestroyWindow(window));
  EXPECT_FALSE(DestroyWindow(window)) << "a destroyed window cannot be destroyed again";
  EXPECT_FALSE(UnregisterClassA("NoSuchClass", GetModuleHandleA(nullptr)));
  EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                            nullptr),
            nullptr);
}

TEST_F(LayerTest, DestroyingSendsTheDestroyMessageAndPostsNoQuit) {
  HWND window = CreateShown(false);
  ASSERT_NE(window, nullptr);
  // Taken while the window is still alive, so that the X window can be looked up after the HWND
  // has become invalid.
  Window native = NativeOf(window);
  // Posted rather than sent, so it is still in the queue when the window is destroyed. The pumping
  // below gives it, and a quit message, the chance to turn up.
  PostMessageA(window, 0x0401, 0, 0);
  ASSERT_TRUE(DestroyWindow(window));
  EXPECT_TRUE(Saw(WM_DESTROY));
  PumpFor(100);
  EXPECT_FALSE(Saw(WM_QUIT));
  EXPECT_FALSE(Saw(0x0401)) << "messages of a destroyed window are dropped";
  EXPECT_FALSE(xinput::Viewable(native));
}

TEST_F(LayerTest, AShownWindowIsMappedWithItsTitleClassAndClientSizeAndReportsItsSize) {
  HWND window = CreateShown(true);
  ASSERT_NE(window, nullptr);
  Window native = NativeOf(window);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(xinput::TextProperty(native, "WM_NAME"), "Layer test");
  // WM_CLASS names the program, whatever the window's class.
  EXPECT_EQ(xinput::ClassHint(native), xinput::ProgramClassHint());
  int width, height;
  xinput::Size(native, width, height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 240);
  // A client rectangle starts at 0, 0, so right and bottom are the width and height. The X server,
  // GetClientRect and the size message must all agree on 320 by 240.
  RECT client{};
  ASSERT_TRUE(GetClientRect(window, &client));
  EXPECT_EQ(client.right, 320);
  EXPECT_EQ(client.bottom, 240);
  auto sizes = Received(WM_SIZE);
  // Asserted because front() on an empty list is undefined. The first report, not just the last,
  // must already carry the final size.
  ASSERT_FALSE(sizes.empty());
  EXPECT_EQ(LOWORD(sizes.front().lParam), 320);
  EXPECT_EQ(HIWORD(sizes.front().lParam), 240);
  EXPECT_EQ(xinput::FocusedWindow(), native);
}

TEST_F(LayerTest, AdjustingARectangleLeavesItAsItIsBecauseX11HasNoFrameInside) {
  // An 800 by 600 rectangle away from the origin, with four different values, so that a frame
  // added on any side would show.
  RECT rect{10, 20, 810, 620};
  EXPECT_TRUE(AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, WS_EX_APPWINDOW));
  EXPECT_EQ(rect.left, 10);
  EXPECT_EQ(rect.top, 20);
  EXPECT_EQ(rect.right, 810);
  EXPECT_EQ(rect.bottom, 620);
}

TEST_F(LayerTest, UserDataIsKeptPerWindow) {
  HWND first = Create(false), second = Create(false);
  // Setting returns the value it replaces: 0 for a fresh window, then 42 when 43 is stored. The
  // second window still reads 0 at the end, so the slot is not shared.
  EXPECT_EQ(SetWindowLongPtrA(first, GWLP_USERDATA, 42), 0);
  EXPECT_EQ(SetWindowLongPtrA(first, GWLP_USERDATA, 43), 42);
  EXPECT_EQ(GetWindowLongPtrA(first, GWLP_USERDATA), 43);
  EXPECT_EQ(GetWindowLongPtrA(second, GWLP_USERDATA), 0);
}

TEST_F(LayerTest, ResizingByTheUserReportsTheNewClientSize) {
  HWND window = CreateShown(true);
  ASSERT_NE(window, nullptr);
  XResizeWindow(xinput::Connection(), NativeOf(window), 500, 400);
  XSync(xinput::Connection(), False);
  // The log still holds the report of width 320 from showing the window, so waiting for just any
  // size message would end too soon. The wait looks for 500 in the latest one.
  ASSERT_TRUE(PumpUntil([] {
    auto sizes = Received(WM_SIZE);
    return !sizes.empty() && LOWORD(sizes.back().lParam) == 500;
  }));
  EXPECT_EQ(HIWORD(Received(WM_SIZE).back().lParam), 400);
}

}  // namespace

namespace {

class CaptureTest : public LayerTest {
 protected:
  // The windows that were told they lost the capture, with the window that
  // took it (null when it was released).
  static std::vector<std::pair<HWND, HWND>> CaptureLosses() {
    // Built afresh from the log in order of arrival, so earlier losses keep their index as long as
    // the log is not cleared.
    std::vector<std::pair<HWND, HWND>> losses;
    for (const Recorded& r : Received(WM_CAPTURECHANGED))
      losses.push_back({r.window, reinterpret_cast<HWND>(r.lParam)});
    return losses;
  }
};

// Nothing is pumped between the calls, so each loss must be logged before the call that causes it
// returns. The count of losses runs 0, 1, 1, 2, 2 over taking, passing on, retaking, releasing and
// releasing again.
TEST_F(CaptureTest, TheWindowThatLosesTheCaptureIsToldAtOnceAndWhoTookIt) {
  HWND first = Create(false), second = Create(false);
  EXPECT_EQ(SetCapture(first), nullptr);
  EXPECT_TRUE(CaptureLosses().empty()) << "taking a free capture tells nobody";
  EXPECT_EQ(SetCapture(second), first);
  EXPECT_EQ(SetCapture(second), second);
  ASSERT_EQ(CaptureLosses().size(), 1u) << "taking it again tells nobody";
  EXPECT_EQ(CaptureLosses()[0], std::make_pair(first, second));
  EXPECT_TRUE(ReleaseCapture());
  ASSERT_EQ(CaptureLosses().size(), 2u);
  EXPECT_EQ(CaptureLosses()[1], std::make_pair(second, HWND{}));
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(CaptureLosses().size(), 2u) << "releasing no capture tells nobody";
}

TEST_F(CaptureTest, ADestroyedWindowHoldsNoCapture) {
  HWND window = Create(false);
  SetCapture(window);
  DestroyWindow(window);
  // Drops whatever the destruction itself logged, so that only the next SetCapture is judged. It
  // must neither return the dead window as the previous holder nor notify it.
  Log.clear();
  EXPECT_EQ(SetCapture(Create(false)), nullptr);
  EXPECT_TRUE(CaptureLosses().empty());
}

// The capture goes with the focus, as it goes on Win32 with the active
// window: another window that takes the X input focus ends it.
TEST_F(CaptureTest, TheCaptureGoesWhenTheWindowLosesTheFocusToAnother) {
  HWND holder = CreateShown(true), other = CreateShown(false);
  SetFocus(holder);
  // The capture is taken only once the holder really has the focus; otherwise a focus change still
  // under way from showing the two windows could end it early.
  ASSERT_TRUE(PumpUntil([&] { return xinput::FocusedWindow() == NativeOf(holder); }));
  SetCapture(holder);
  // The focus is moved through Xlib directly, so the loss comes about through X events and has to
  // be waited for.
  XSetInputFocus(xinput::Connection(), NativeOf(other), RevertToParent, CurrentTime);
  XSync(xinput::Connection(), False);
  ASSERT_TRUE(PumpUntil([] { return !CaptureLosses().empty(); }));
  // The new holder is null although the other window took the focus: focus ends the capture but
  // does not pass it on.
  EXPECT_EQ(CaptureLosses()[0], std::make_pair(holder, HWND{}));
  EXPECT_EQ(SetCapture(other), nullptr) << "the capture was free again";
}

}  // namespace
