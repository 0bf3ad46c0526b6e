// What a window manager makes of the layer's windows (run with openbox).
#include "LayerTestSupport.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <string>

namespace {

bool Holds(const std::vector<std::string>& atoms, const char* name) {
  return std::find(atoms.begin(), atoms.end(), name) != atoms.end();
}

// The ABOVE state is polled because it can reach the window's property some time after CreateShown
// returns. The window type and the Motif hints are read once, after that wait has succeeded.
TEST_F(LayerTest, AToolWindowOnTopWithoutSystemMenuIsAUtilityAboveOthersWithoutCloseBox) {
  HWND panel = CreateShown(false, WS_CAPTION, WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
  ASSERT_NE(panel, nullptr);
  Window native = NativeOf(panel);
  ASSERT_TRUE(PumpUntil([&] {
    return Holds(xinput::AtomListProperty(native, "_NET_WM_STATE"), "_NET_WM_STATE_ABOVE");
  }));
  EXPECT_TRUE(Holds(xinput::AtomListProperty(native, "_NET_WM_WINDOW_TYPE"),
                    "_NET_WM_WINDOW_TYPE_UTILITY"));
  // Without a system menu the Motif hints offer moving only: no close,
  // minimise or maximise function or box. (Window managers differ in
  // how much of this they honour.)
  auto motif = xinput::CardinalListProperty(native, "_MOTIF_WM_HINTS", "_MOTIF_WM_HINTS");
  // The size is asserted, not just expected, because the lines below index the list. The fields
  // run flags, functions, decorations, input mode and status; flags of 3 are 1 for functions plus
  // 2 for decorations.
  ASSERT_EQ(motif.size(), 5u);
  EXPECT_EQ(motif[0], 3) << "functions and decorations are given";
  EXPECT_EQ(motif[1], 4) << "move only";
  EXPECT_EQ(motif[2] & (16 | 32 | 64), 0) << "no menu, minimise or maximise box";

  ShowWindow(panel, SW_HIDE);
  ShowWindow(panel, SW_SHOW);
  // The native window is asked for again, since the X window behind an HWND need not be the same
  // one after hiding and showing. A window manager drops _NET_WM_STATE from a withdrawn window, so
  // ABOVE has to be established anew.
  native = NativeOf(panel);
  EXPECT_TRUE(PumpUntil([&] {
    return Holds(xinput::AtomListProperty(native, "_NET_WM_STATE"), "_NET_WM_STATE_ABOVE");
  })) << "still on top after showing it again";
}

TEST_F(LayerTest, AnOrdinaryWindowKeepsItsCloseBox) {
  HWND window = CreateShown(true);
  ASSERT_NE(window, nullptr);
  Window native = NativeOf(window);
  // The window manager writes the allowed actions, so waiting for them also ensures that it has
  // taken the window on before the absence of ABOVE is checked below.
  ASSERT_TRUE(PumpUntil([&] {
    return Holds(xinput::AtomListProperty(native, "_NET_WM_ALLOWED_ACTIONS"),
                 "_NET_WM_ACTION_CLOSE");
  }));
  EXPECT_FALSE(Holds(xinput::AtomListProperty(native, "_NET_WM_STATE"), "_NET_WM_STATE_ABOVE"));
}

TEST_F(LayerTest, MinimisingReportsASizeOfNothingAndRestoringTheClientSize) {
  HWND window = CreateShown(true);
  ASSERT_NE(window, nullptr);
  Window native = NativeOf(window);
  Log.clear();
  XIconifyWindow(xinput::Connection(), native, DefaultScreen(xinput::Connection()));
  XSync(xinput::Connection(), False);
  ASSERT_TRUE(PumpUntil([] { return Saw(WM_SIZE); }));
  Recorded minimised = Received(WM_SIZE).back();
  EXPECT_EQ(minimised.wParam, static_cast<WPARAM>(SIZE_MINIMIZED));
  EXPECT_EQ(minimised.lParam, 0);
  // Without this second clearing the size message from minimising would end the next wait at once,
  // and its zero size would be read as the restored one.
  Log.clear();
  XMapWindow(xinput::Connection(), native);
  XSync(xinput::Connection(), False);
  ASSERT_TRUE(PumpUntil([] { return Saw(WM_SIZE); }));
  EXPECT_EQ(LOWORD(Received(WM_SIZE).back().lParam), 320);
  EXPECT_EQ(HIWORD(Received(WM_SIZE).back().lParam), 240);
}

TEST_F(LayerTest, TheWindowManagersAltF4BecomesTheCloseMessage) {
  HWND window = CreateShown(true);
  ASSERT_NE(window, nullptr);
  // A key press goes to the window that has the focus, so the test must not press before the focus
  // has arrived.
  ASSERT_TRUE(PumpUntil([&] { return xinput::FocusedWindow() == NativeOf(window); }));
  xinput::Tap(XK_F4, {XK_Alt_L});
  EXPECT_TRUE(PumpUntil([] { return Saw(WM_CLOSE); }));
}

// The title bar holds the caption beside the window's icon and the window
// manager's buttons; a box narrower than that cuts its caption short.
int TitleBarRoom(const char* caption) {
  // fl_width measures in FLTK's current font, so the font has to be set first. The allowance is 4
  // * 24 = 96 pixels: a caption 90 pixels wide asks for a box of 186.
  fl_font(FL_HELVETICA_BOLD, 14);
  constexpr int IconAndButtons = 4 * 24;
  return static_cast<int>(fl_width(caption)) + IconAndButtons;
}

struct BoxSize {
  int width = 0, height = 0;
};
BoxSize Measured;

// Runs from FLTK's timer while MessageBoxA is still waiting, and rearms itself every 0.05 seconds
// until the box is viewable. The size is taken before Return is pressed, because the box is gone
// afterwards.
void MeasureAndDismiss(void*) {
  Window box = xinput::FindByName("Vozididudira");
  if (!box || !xinput::Viewable(box)) return Fl::repeat_timeout(0.05, MeasureAndDismiss);
  xinput::Size(box, Measured.width, Measured.height);
  xinput::Tap(XK_Return);
}

TEST_F(LayerTest, AnErrorBoxIsWideEnoughForItsCaption) {
  Measured = {};
  // The timer must be armed before the call below, which does not return until the box is
  // dismissed.
  Fl::add_timeout(0.05, MeasureAndDismiss);
  MessageBoxA(nullptr, "File not found.", "Vozididudira", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  ASSERT_GT(Measured.width, 0) << "the box was shown";
  EXPECT_GE(Measured.width, TitleBarRoom("Vozididudira"));
}

}  // namespace
