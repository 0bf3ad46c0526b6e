// Push buttons in a frame window, worked with real X input.
#include "LayerTestSupport.h"

#include <FL/Fl_Widget.H>

namespace {

// Each test starts from a shown, focused frame with three stacked buttons, ids 101 to 103, and an
// emptied message log. It sends X input to the frame, pumps messages until a command shows up or a
// fixed time passes, then reads the outcome through ClickedId, which gives 0 unless exactly one
// command was logged.
class ButtonsTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    frame = Create(false, WS_CAPTION | WS_SYSMENU, 0, 168, 104);
    ASSERT_NE(frame, nullptr);
    const char* captions[] = {"&Load Position", "&Save Position", "Sc&ramble"};
    for (int i = 0; i < 3; ++i) {
      // Tops fall at 8, 40 and 72 with a height of 25, so a click at y 52 hits the second button
      // and one at y 20 the first.
      buttons[i] = CreateWindowExA(0, "BUTTON", captions[i],
                                   WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 8,
                                   8 + 32 * i, 151, 25, frame,
                                   reinterpret_cast<HMENU>(static_cast<intptr_t>(101 + i)),
                                   GetModuleHandleA(nullptr), nullptr);
      ASSERT_NE(buttons[i], nullptr);
    }
    ShowWindow(frame, SW_SHOW);
    SetFocus(frame);
    ASSERT_TRUE(PumpUntil([&] { return xinput::Viewable(NativeOf(frame)); }));
    PumpFor(50);
    Log.clear();
  }

  // The control id of the only WM_COMMAND received, after checking that it
  // came from a button click and names the button; 0 for none.
  int ClickedId() {
    auto commands = Received(WM_COMMAND);
    if (commands.size() != 1) return 0;
    EXPECT_EQ(commands[0].window, frame);
    EXPECT_EQ(HIWORD(commands[0].wParam), BN_CLICKED);
    int id = LOWORD(commands[0].wParam);
    EXPECT_EQ(commands[0].lParam, reinterpret_cast<LPARAM>(buttons[id - 101]));
    return id;
  }

  HWND frame = nullptr;
  HWND buttons[3] = {};
};

TEST_F(ButtonsTest, AClickPostsTheCommandOfThatButtonToItsParent) {
  xinput::ClickIn(NativeOf(frame), 80, 52, 1);
  ASSERT_TRUE(PumpUntil([] { return Saw(WM_COMMAND); }));
  // Pumping on after the first command lets a duplicate arrive, which ClickedId would turn into 0.
  PumpFor(50);
  EXPECT_EQ(ClickedId(), 102);
}

TEST_F(ButtonsTest, AltWithTheUnderlinedLetterPressesTheButton) {
  const std::pair<KeySym, int> cases[] = {{XK_s, 102}, {XK_r, 103}, {XK_l, 101}};
  for (auto [letter, id] : cases) {
    // Without this the previous letter's command would still count, and ClickedId would see two.
    Log.clear();
    xinput::Tap(letter, {XK_Alt_L});
    ASSERT_TRUE(PumpUntil([] { return Saw(WM_COMMAND); })) << id;
    PumpFor(30);
    EXPECT_EQ(ClickedId(), id);
  }
}

TEST_F(ButtonsTest, TabMovesThroughTheButtonsInCreationOrder) {
  xinput::Tap(XK_Tab);
  // Two steps must end on the third button, so the walk starts from the first, 101.
  xinput::Tap(XK_Tab);
  xinput::Tap(XK_space);
  ASSERT_TRUE(PumpUntil([] { return Saw(WM_COMMAND); }));
  EXPECT_EQ(ClickedId(), 103);
}

TEST_F(ButtonsTest, TheFontMessageSetsTheCaptionFontAndADisabledButtonIgnoresClicks) {
  // A negative height asks for a character height, hence the label size of 11 below.
  HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                           "MS Sans Serif");
  SendMessageA(buttons[0], WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  Fl_Widget* widget = LayerToolkitWidget(buttons[0]);
  EXPECT_EQ(widget->labelsize(), 11);
  EXPECT_EQ(widget->labelfont(), FL_HELVETICA);
  EnableWindow(buttons[0], FALSE);
  xinput::ClickIn(NativeOf(frame), 80, 20, 1);
  // An absent command can't be polled for, so the wait is a fixed time.
  PumpFor(200);
  EXPECT_EQ(ClickedId(), 0);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_FALSE(DeleteObject(font));
}

TEST_F(ButtonsTest, DestroyingTheParentDestroysItsButtons) {
  ASSERT_TRUE(DestroyWindow(frame));
  for (HWND button : buttons) EXPECT_EQ(LayerFindWindow(button), nullptr);
  EXPECT_EQ(Received(WM_DESTROY).size(), 1u) << "the recording class only serves the frame";
}

}  // namespace
