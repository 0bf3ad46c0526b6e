// The message queue and default processing.
#include "LayerTestSupport.h"

namespace {

// Checks how messages travel from a post, a send or real X input to a window procedure, and what
// default processing does with those the procedure leaves alone. The queue tests peek and dispatch
// by hand, so each stage can be checked separately. The later ones let PumpUntil run the loop and
// then look through the fixture's recorded messages, which come from the recording procedure that
// the windows share.
TEST_F(LayerTest, PostedMessagesComeOutInOrderAndTheQuitMessageAfterThem) {
  HWND window = Create(false);
  PostQuitMessage(7);
  PostMessageA(window, 0x0401, 1, 0);
  PostMessageA(window, 0x0402, 2, 0);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, 0x0401u) << "PM_NOREMOVE leaves the message waiting";
  std::vector<UINT> order;
  // PeekMessageA also returns true for WM_QUIT, so the loop runs on past it until the queue is
  // empty, and a second quit message would show up in order.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    order.push_back(msg.message);
    if (msg.message == WM_QUIT) {
      EXPECT_EQ(msg.wParam, 7u);
    }
  }
  EXPECT_EQ(order, (std::vector<UINT>{0x0401, 0x0402, WM_QUIT}));
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "the quit message comes once";
}

TEST_F(LayerTest, SentMessagesReachTheProcedureAtOnceAndDispatchedOnesWhenDispatched) {
  HWND window = Create(false);
  // Drops whatever creating the window recorded, so that the count and Log[0] below speak of the
  // sent message alone.
  Log.clear();
  SendMessageA(window, 0x0401, 5, 6);
  ASSERT_EQ(Log.size(), 1u);
  EXPECT_EQ(Log[0].wParam, 5u);
  PostMessageA(window, 0x0402, 0, 0);
  EXPECT_EQ(Log.size(), 1u);
  MSG msg;
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  DispatchMessageA(&msg);
  EXPECT_EQ(Log.back().message, 0x0402u);
}

TEST_F(LayerTest, DefaultProcessingDestroysAWindowOnTheCloseMessage) {
  HWND window = Create(false);
  SendMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(LayerFindWindow(window), nullptr);
  EXPECT_TRUE(Saw(WM_DESTROY));
}

LRESULT QuitOnClose(HWND, UINT message, WPARAM, LPARAM, bool& handled) {
  // Marking WM_CLOSE as handled keeps it from default processing, which would destroy the window.
  handled = message == WM_CLOSE;
  if (handled) PostQuitMessage(0);
  return 0;
}

TEST_F(LayerTest, TheWindowManagersCloseRequestBecomesTheCloseMessage) {
  HWND window = CreateShown(true);
  ASSERT_NE(window, nullptr);
  Override = QuitOnClose;
  xinput::RequestClose(NativeOf(window));
  ASSERT_TRUE(PumpUntil([] { return Saw(WM_QUIT); }));
  EXPECT_EQ(Received(WM_CLOSE).size(), 1u);
  EXPECT_NE(LayerFindWindow(window), nullptr) << "the procedure kept the window";
}

TEST_F(LayerTest, EscapeIsAKeyNotACloseRequest) {
  HWND window = CreateShown(true);
  ASSERT_NE(window, nullptr);
  xinput::Tap(XK_Escape);
  ASSERT_TRUE(PumpUntil([] { return Saw(WM_KEYUP); }));
  EXPECT_FALSE(Saw(WM_CLOSE));
  EXPECT_EQ(Received(WM_KEYDOWN).at(0).wParam, static_cast<WPARAM>(VK_ESCAPE));
}

TEST_F(LayerTest, AltF4IsASystemKeyThatDefaultProcessingTurnsIntoClose) {
  HWND window = CreateShown(true);
  ASSERT_NE(window, nullptr);
  xinput::Tap(XK_F4, {XK_Alt_L});
  ASSERT_TRUE(PumpUntil([] { return Saw(WM_DESTROY); }));
  EXPECT_TRUE(Saw(WM_SYSKEYDOWN));
  EXPECT_TRUE(Saw(WM_CLOSE));
  // Received().back() needs at least one entry, so Saw has to stand first in the condition.
  EXPECT_FALSE(Saw(WM_KEYDOWN) && Received(WM_KEYDOWN).back().wParam == VK_F4);
}

}  // namespace
