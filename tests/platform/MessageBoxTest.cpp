// Message boxes: a real modal box on the X server.
#include "LayerTestSupport.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace {

// A box that never returns would hold the test until ctest ends it; this
// ends it at once with a message that says why.
class HangGuard {
 public:
  explicit HangGuard(unsigned seconds) {
    signal(SIGALRM, Hung);
    alarm(seconds);
  }
  ~HangGuard() { alarm(0); }

 private:
  static void Hung(int) {
    const char message[] = "the message box did not return\n";
    ssize_t written = write(STDERR_FILENO, message, std::strlen(message));
    _exit(written > 0 ? 3 : 4);
  }
};

struct BoxSeen {
  bool found = false;
  bool othersDisabled = false;
  HWND window = nullptr;
};
BoxSeen Seen;

// Return reaches the box once the box has the keyboard focus.
void DismissTheBox(void*) {
  Window box = xinput::FindByName("Error");
  if (!box || xinput::FocusedWindow() != box) {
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
  {
    HangGuard guard(20);
    EXPECT_EQ(MessageBoxA(nullptr, "Unable to create window!", "Error", MB_OK | MB_ICONERROR),
              IDOK);
  }
  EXPECT_TRUE(Seen.found) << "a window captioned Error was shown";
  EXPECT_TRUE(Seen.othersDisabled);
  EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_EQ(GetFocus(), window) << "the window active before has the focus again";
  PumpFor(100);
  EXPECT_EQ(xinput::FindByName("Error"), 0ul);
}

// Ways a box goes away before the window system has drawn it: the first
// toolkit wait inside the box runs a zero timeout before any X event.
struct EarlyEnd {
  const char* name;
  void (*end)(Fl_Window& box);
};

void PrintTo(const EarlyEnd& end, std::ostream* out) { *out << end.name; }

class EarlyEndTest : public LayerTest, public ::testing::WithParamInterface<EarlyEnd> {};

bool BoxWasModal = false;

void EndTheBoxAtOnce(void* data) {
  Fl_Window* box = Fl::modal();
  BoxWasModal = box != nullptr;
  if (box) static_cast<const EarlyEnd*>(data)->end(*box);
}

TEST_P(EarlyEndTest, ABoxEndedBeforeItsFirstExposeReturnsAndGivesTheOtherWindowsBack) {
  HWND window = CreateShown(true);
  ASSERT_NE(window, nullptr);
  BoxWasModal = false;
  Fl::add_timeout(0.0, EndTheBoxAtOnce, const_cast<EarlyEnd*>(&GetParam()));
  {
    HangGuard guard(20);
    EXPECT_EQ(MessageBoxA(nullptr, "File not found.", "Error", MB_OK | MB_ICONERROR), IDOK);
  }
  EXPECT_TRUE(BoxWasModal) << "the box was up when it was ended";
  EXPECT_TRUE(IsWindowEnabled(window));
  EXPECT_EQ(GetFocus(), window) << "the window active before has the focus again";
  PumpFor(100);
  EXPECT_EQ(xinput::FindByName("Error"), 0ul);
}

INSTANTIATE_TEST_SUITE_P(
    Each, EarlyEndTest,
    ::testing::Values(EarlyEnd{"Hidden", [](Fl_Window& box) { box.hide(); }},
                      // The close box and Escape call the window's callback.
                      EarlyEnd{"Closed", [](Fl_Window& box) { box.do_callback(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// With no window of the program and no window manager, nothing else would
// give the box the focus, and Return would go nowhere.
TEST_F(LayerTest, ABoxAloneTakesTheKeyboardFocusSoThatReturnDismissesIt) {
  Seen = {};
  Fl::add_timeout(0.05, DismissTheBox);
  HangGuard guard(20);
  EXPECT_EQ(MessageBoxA(nullptr, "Unable to register window class!", "Error",
                        MB_OK | MB_ICONERROR),
            IDOK);
  EXPECT_TRUE(Seen.found);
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
