// Message boxes: a real modal box on the X server.
#include "LayerTestSupport.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>
#include <X11/Xutil.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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

// A box as the user sees it: the labels of the buttons it shows, and in the
// picture of it on the screen the error icon, a red square with a white
// mark in it.
struct BoxLook {
  const char* caption = "";
  bool found = false;
  int tries = 0;
  std::vector<std::string> buttons;
  int redPixels = 0;
  int whiteInRed = 0;
};
BoxLook Look;

std::vector<std::string> ShownButtonLabels(Fl_Window& box) {
  std::vector<std::string> labels;
  for (int i = 0; i < box.children(); ++i) {
    const auto* button = dynamic_cast<const Fl_Button*>(box.child(i));
    if (button && button->visible()) labels.push_back(button->label() ? button->label() : "");
  }
  return labels;
}

bool IsRed(unsigned long r, unsigned long g, unsigned long b) { return r > 200 && g < 60 && b < 60; }
bool IsWhite(unsigned long r, unsigned long g, unsigned long b) {
  return r > 200 && g > 200 && b > 200;
}

// Reads the box's area of the screen (the X server's own picture, what a
// screenshot shows), counts the red pixels and the white ones within the
// red pixels' bounds.
void ReadTheIcon(Window box) {
  Display* display = xinput::Connection();
  int left = 0, top = 0, width = 0, height = 0;
  xinput::RootPosition(box, left, top);
  xinput::Size(box, width, height);
  const int screen = DefaultScreen(display);
  width = std::min(width, DisplayWidth(display, screen) - left);
  height = std::min(height, DisplayHeight(display, screen) - top);
  Look.redPixels = Look.whiteInRed = 0;
  if (left < 0 || top < 0 || width <= 0 || height <= 0) return;
  XImage* image = XGetImage(display, RootWindow(display, screen), left, top,
                            static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                            ZPixmap);
  if (!image) return;
  auto channels = [&](int x, int y, unsigned long& r, unsigned long& g, unsigned long& b) {
    const unsigned long pixel = XGetPixel(image, x, y);
    r = (pixel & image->red_mask) * 255 / image->red_mask;
    g = (pixel & image->green_mask) * 255 / image->green_mask;
    b = (pixel & image->blue_mask) * 255 / image->blue_mask;
  };
  int x0 = width, y0 = height, x1 = -1, y1 = -1;
  unsigned long r, g, b;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      channels(x, y, r, g, b);
      if (!IsRed(r, g, b)) continue;
      ++Look.redPixels;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      channels(x, y, r, g, b);
      Look.whiteInRed += IsWhite(r, g, b);
    }
  XDestroyImage(image);
}

// Once the box is up, with the keyboard, and drawn (its icon shows, or a
// few seconds have passed), takes its look and dismisses it with Return.
void LookAtTheBoxThenDismissIt(void*) {
  Fl_Window* modal = Fl::modal();
  const Window box = xinput::FindByName(Look.caption);
  if (!modal || !box || xinput::FocusedWindow() != box) {
    Fl::repeat_timeout(0.05, LookAtTheBoxThenDismissIt);
    return;
  }
  Fl::flush();
  XSync(fl_display, False);
  Look.found = true;
  Look.buttons = ShownButtonLabels(*modal);
  ReadTheIcon(box);
  if (Look.redPixels < 1000 && ++Look.tries < 100) {
    Fl::repeat_timeout(0.05, LookAtTheBoxThenDismissIt);
    return;
  }
  xinput::Tap(XK_Return);
}

// The two error boxes of the program: the rendering window's failures, and
// the panel's errors, shown by the form library with the application title.
struct ErrorBox {
  const char* name;
  const char* caption;
  const char* text;
  UINT type;
};

void PrintTo(const ErrorBox& box, std::ostream* out) { *out << box.name; }

class ErrorBoxTest : public LayerTest, public ::testing::WithParamInterface<ErrorBox> {};

TEST_P(ErrorBoxTest, ShowsTheErrorIconAndOneButtonThatReadsOK) {
  const ErrorBox& c = GetParam();
  Look = {};
  Look.caption = c.caption;
  Fl::add_timeout(0.05, LookAtTheBoxThenDismissIt);
  {
    HangGuard guard(20);
    EXPECT_EQ(MessageBoxA(nullptr, c.text, c.caption, c.type), IDOK);
  }
  ASSERT_TRUE(Look.found) << "no window captioned " << c.caption << " with the keyboard";
  EXPECT_EQ(Look.buttons, std::vector<std::string>{"OK"});
  // FLTK's icon square is 50 pixels a side, its mark a bold "!".
  EXPECT_GT(Look.redPixels, 1000) << "the error icon's red square";
  EXPECT_LT(Look.redPixels, 2500) << "red beyond the icon";
  EXPECT_GT(Look.whiteInRed, 30) << "the white mark in the red square";
}

INSTANTIATE_TEST_SUITE_P(
    Each, ErrorBoxTest,
    ::testing::Values(ErrorBox{"WindowFailure", "Error", "Unable to create window!",
                               MB_OK | MB_ICONERROR},
                      ErrorBox{"PanelError", "Vozididudira", "File not found.",
                               MB_OK | MB_ICONERROR | MB_TASKMODAL}),
    [](const auto& info) { return std::string(info.param.name); });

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
