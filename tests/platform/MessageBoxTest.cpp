// Message boxes: a real modal box on the X server.
#include "LayerTestSupport.h"

#include <FL/Fl.H>

namespace {

struct BoxSeen {
  bool found = false;
  bool othersDisabled = false;
  HWND window = nullptr;
};
BoxSeen Seen;

void DismissTheBox(void*) {
  Window box = xinput::FindByName("Error");
  if (!box) {
    Fl::repeat_timeout(0.05, DismissTheBox);
    return;
  }
  Seen.found = true;
  Seen.othersDisabled = !IsWindowEnabled(Seen.window);
  xinput::Tap(XK_Return);
}

TEST_F(LayerTest, ABoxIsModalAndGivesTheOtherWindowsBackWhenDismissed) {
  HWND window = CreateShown(true);
  ASSERT_NE(window, nullptr);
  Seen = {};
  Seen.window = window;
  Fl::add_timeout(0.05, DismissTheBox);
  EXPECT_EQ(MessageBoxA(nullptr, "Unable to create window!", "Error", MB_OK | MB_ICONERROR), IDOK);
  EXPECT_TRUE(Seen.found) << "a window captioned Error was shown";
  EXPECT_TRUE(Seen.othersDisabled);
  EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_EQ(GetFocus(), window) << "the window active before has the focus again";
  PumpFor(100);
  EXPECT_EQ(xinput::FindByName("Error"), 0ul);
}

int CountingSpy(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  EXPECT_STREQ(text, "text");
  EXPECT_STREQ(caption, "Error");
  EXPECT_EQ(type, static_cast<UINT>(MB_OK | MB_ICONERROR));
  return 77;
}

TEST_F(LayerTest, ASpyTakesTheBoxInsteadWhenATestSetsOne) {
  LayerMessageBoxSpy = CountingSpy;
  EXPECT_EQ(MessageBoxA(nullptr, "text", "Error", MB_OK | MB_ICONERROR), 77);
}

}  // namespace
