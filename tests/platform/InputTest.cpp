// Real X input turned into the mouse and key messages of Win32.
#include "LayerTestSupport.h"

namespace {

// Each test starts with one shown window holding an empty log, so what it reads from the log comes
// from its own input.
class InputTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    window = CreateShown(true);
    ASSERT_NE(window, nullptr);
    native = NativeOf(window);
    // Showing the window brings messages of its own. They are given 50 ms to arrive and are then
    // dropped, or at(0) in a test could find one of them.
    PumpFor(50);
    Log.clear();
  }
  HWND window = nullptr;
  Window native = 0;
};

struct ButtonCase {
  int button;
  // Keys held around the click; state is the wParam expected of the button-down message.
  std::vector<KeySym> held;
  UINT down, up;
  WPARAM state;
};

TEST_F(InputTest, ButtonsGiveTheirMessagesWithKeyStateAndClientPosition) {
  const ButtonCase cases[] = {
      {1, {}, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON},
      {3, {}, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON},
      {1, {XK_Shift_L}, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON | MK_SHIFT},
      {1, {XK_Control_L}, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON | MK_CONTROL},
  };
  for (const ButtonCase& c : cases) {
    Log.clear();
    xinput::MoveInto(native, 123, 77);
    // The test pumps only after the keys are released again, so the state in the message has to be
    // that of the moment of the press, not of the moment it is read.
    for (KeySym key : c.held) xinput::Key(key, true);
    xinput::Button(c.button, true);
    xinput::Button(c.button, false);
    for (KeySym key : c.held) xinput::Key(key, false);
    ASSERT_TRUE(PumpUntil([&] { return Saw(c.up); })) << "button " << c.button;
    Recorded down = Received(c.down).at(0);
    EXPECT_EQ(down.window, window);
    EXPECT_EQ(down.wParam, c.state) << "button " << c.button;
    EXPECT_EQ(LOWORD(down.lParam), 123);
    EXPECT_EQ(HIWORD(down.lParam), 77);
    // Only the button bits are compared, because a held Shift or Control may still be set in the
    // button-up message.
    EXPECT_EQ(Received(c.up).at(0).wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON), 0u)
        << "the released button is no longer down";
  }
}

// The program tells a left press alone from one with anything else held.
TEST_F(InputTest, ALeftPressWithTheMiddleButtonHeldSaysSo) {
  xinput::MoveInto(native, 30, 30);
  xinput::Button(2, true);
  xinput::Button(1, true);
  xinput::Button(1, false);
  xinput::Button(2, false);
  ASSERT_TRUE(PumpUntil([] { return Saw(WM_LBUTTONUP); }));
  // X numbers the middle button 2. It is still held when button 1 goes down, so both bits are
  // expected: 0x01 | 0x10 = 0x11.
  EXPECT_EQ(Received(WM_LBUTTONDOWN).at(0).wParam, static_cast<WPARAM>(MK_LBUTTON | MK_MBUTTON));
}

TEST_F(InputTest, MovementGivesMouseMovesWithTheHeldButtons) {
  xinput::MoveInto(native, 10, 10);
  xinput::Button(1, true);
  xinput::MoveInto(native, 60, 40);
  ASSERT_TRUE(PumpUntil([] {
    auto moves = Received(WM_MOUSEMOVE);
    // A move may give several messages, so the wait is for the last one to be at x = 60, not for
    // the first to come.
    return !moves.empty() && LOWORD(moves.back().lParam) == 60;
  }));
  EXPECT_EQ(Received(WM_MOUSEMOVE).back().wParam, static_cast<WPARAM>(MK_LBUTTON));
  EXPECT_EQ(HIWORD(Received(WM_MOUSEMOVE).back().lParam), 40);
  // The X server keeps the button state beyond this test, so the button must not stay down.
  xinput::Button(1, false);
  ASSERT_TRUE(PumpUntil([] { return Saw(WM_LBUTTONUP); }));
}

TEST_F(InputTest, AButtonReleasedOutsideTheWindowStillReachesIt) {
  xinput::MoveInto(native, 10, 10);
  xinput::Button(1, true);
  // X grabs the pointer for the window from the press until the release, which is why a release at
  // a place outside still goes there.
  xinput::MoveTo(900, 900);
  xinput::Button(1, false);
  ASSERT_TRUE(PumpUntil([] { return Saw(WM_LBUTTONUP); }));
  EXPECT_EQ(Received(WM_LBUTTONUP).at(0).window, window);
}

struct KeyCase {
  KeySym key;
  WPARAM virtualKey;
};

TEST_F(InputTest, KeysGiveKeyDownAndUpWithVirtualKeyCodes) {
  const KeyCase cases[] = {{XK_a, 'A'},           {XK_d, 'D'},         {XK_space, VK_SPACE},
                           {XK_Escape, VK_ESCAPE}, {XK_5, '5'},         {XK_Return, VK_RETURN},
                           {XK_Tab, VK_TAB}};
  for (const KeyCase& c : cases) {
    // Without this, the key-up of the key before would end the wait at once and at(0) would be
    // that key's.
    Log.clear();
    xinput::Tap(c.key);
    ASSERT_TRUE(PumpUntil([] { return Saw(WM_KEYUP); })) << c.virtualKey;
    EXPECT_EQ(Received(WM_KEYDOWN).at(0).wParam, c.virtualKey);
    EXPECT_EQ(Received(WM_KEYUP).at(0).wParam, c.virtualKey);
    EXPECT_EQ(Received(WM_KEYDOWN).at(0).window, window);
  }
}

TEST_F(InputTest, ShiftDoesNotChangeALettersCode) {
  xinput::Tap(XK_a, {XK_Shift_L});
  ASSERT_TRUE(PumpUntil([] {
    // Shift sends a key-up too, so waiting for just any key-up could end before that of the
    // letter.
    for (const Recorded& up : Received(WM_KEYUP))
      if (up.wParam == 'A') return true;
    return false;
  }));
  bool sawA = false;
  for (const Recorded& down : Received(WM_KEYDOWN)) sawA = sawA || down.wParam == 'A';
  EXPECT_TRUE(sawA);
}

TEST_F(InputTest, AKeyHeldDownRepeatsItsKeyDownWithOneKeyUp) {
  // Held keys repeat through the server's auto-repeat.
  XAutoRepeatOn(xinput::Connection());
  xinput::Key(XK_d, true);
  // The result is kept rather than asserted here, so that the key is released even when nothing
  // repeats; a key left down would reach the tests after this one.
  bool repeated = PumpUntil([] { return Received(WM_KEYDOWN).size() >= 3; });
  xinput::Key(XK_d, false);
  ASSERT_TRUE(PumpUntil([] { return Saw(WM_KEYUP); }));
  if (!repeated) GTEST_SKIP() << "this X server does not auto-repeat";
  auto downs = Received(WM_KEYDOWN);
  // X reports a repeat as a release and a press by default, so a plain translation would give one
  // key-up for each repeat.
  EXPECT_EQ(Received(WM_KEYUP).size(), 1u);
  // Bit 30 of lParam says whether the key was already down before the message.
  EXPECT_EQ(downs[0].lParam & (1L << 30), 0) << "the first key-down has no previous state";
  EXPECT_NE(downs[1].lParam & (1L << 30), 0) << "repeats carry the previous-state bit";
}

TEST_F(InputTest, TheWheelGivesWheelMessagesInStepsOf120) {
  xinput::MoveInto(native, 50, 50);
  xinput::Button(4, true);
  xinput::Button(4, false);
  ASSERT_TRUE(PumpUntil([] { return Saw(WM_MOUSEWHEEL); }));
  // X reports a wheel step up as a click of button 4. The distance is the signed high word of
  // wParam, hence the cast to short.
  EXPECT_EQ(static_cast<short>(HIWORD(Received(WM_MOUSEWHEEL).at(0).wParam)), 120);
  EXPECT_FALSE(Saw(WM_LBUTTONDOWN));
}

TEST_F(InputTest, ADisabledWindowGetsNoInput) {
  EnableWindow(window, FALSE);
  xinput::ClickIn(native, 20, 20, 1);
  xinput::Tap(XK_a);
  // There is no message to wait for when none should come, so the test pumps for a fixed time.
  PumpFor(200);
  EXPECT_FALSE(Saw(WM_LBUTTONDOWN));
  EXPECT_FALSE(Saw(WM_KEYDOWN));
  // EnableWindow returns whether the window was disabled before the call, so a nonzero result is
  // expected here.
  EXPECT_FALSE(EnableWindow(window, TRUE) == FALSE) << "it was disabled";
}

}  // namespace
