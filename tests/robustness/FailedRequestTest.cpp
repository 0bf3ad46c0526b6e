// A request that fails at the X server, as the focus given to a window the
// window manager is just minimising does, leaves the program running.
#include <gtest/gtest.h>
// After gtest: the X headers define None and Bool as macros.
#include <FL/Fl.H>
#include <FL/x.H>

#include "platform/StartUp.h"
#include "platform/Win32.h"
#include "tests/support/HelperProcess.h"

namespace {

// Requests that fail: the focus given to a window never mapped (BadMatch),
// and the map of a window already destroyed (BadWindow).
void MakeTwoRequestsFail() {
  // The focus can only go to a viewable window: on one never mapped the
  // request fails with BadMatch.
  const Window unmapped = XCreateSimpleWindow(fl_display, DefaultRootWindow(fl_display), 0, 0, 10,
                                              10, 0, 0, 0);
  XSetInputFocus(fl_display, unmapped, RevertToParent, CurrentTime);
  XDestroyWindow(fl_display, unmapped);
  XMapWindow(fl_display, unmapped);  // BadWindow: it is gone
  XSync(fl_display, False);
}

// Still here, and the connection still answers: a window made now exists.
void ExpectAWorkingConnection() {
  const Window later = XCreateSimpleWindow(fl_display, DefaultRootWindow(fl_display), 0, 0, 10,
                                           10, 0, 0, 0);
  XWindowAttributes attributes;
  EXPECT_NE(XGetWindowAttributes(fl_display, later, &attributes), 0);
  EXPECT_EQ(attributes.width, 10);
  XDestroyWindow(fl_display, later);
}

TEST(FailedXRequest, LeavesTheProgramRunning) {
  ASSERT_TRUE(PreparePlatform());
  MakeTwoRequestsFail();
  ExpectAWorkingConnection();
}

// The file dialog's toolkit sets an X error handler of its own when it
// starts; the failed requests are still ignored once the dialog is gone.
TEST(FailedXRequest, LeavesTheProgramRunningAfterAFileDialog) {
  ASSERT_TRUE(PreparePlatform());
  {
    THelperProcess cancel(
        "xdotool search --sync --onlyvisible --name '^Open$' >/dev/null; "
        "while sleep 1; do xdotool key Escape; done");
    char file[64] = "";
    OPENFILENAMEA request{};
    request.lStructSize = sizeof request;
    request.lpstrFile = file;
    request.nMaxFile = sizeof file;
    ASSERT_FALSE(GetOpenFileNameA(&request));
    ASSERT_EQ(CommDlgExtendedError(), 0u) << "the dialog did not run";
  }
  MakeTwoRequestsFail();
  ExpectAWorkingConnection();
}

}  // namespace
