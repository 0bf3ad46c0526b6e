// A request that fails at the X server, as the focus given to a window the
// window manager is just minimising does, leaves the program running.
#include <gtest/gtest.h>
// After gtest: the X headers define None and Bool as macros.
#include <FL/Fl.H>
#include <FL/x.H>

#include "platform/StartUp.h"

namespace {

TEST(FailedXRequest, LeavesTheProgramRunning) {
  ASSERT_TRUE(PreparePlatform());
  // The focus can only go to a viewable window: on one never mapped the
  // request fails with BadMatch.
  const Window unmapped = XCreateSimpleWindow(fl_display, DefaultRootWindow(fl_display), 0, 0, 10,
                                              10, 0, 0, 0);
  XSetInputFocus(fl_display, unmapped, RevertToParent, CurrentTime);
  XDestroyWindow(fl_display, unmapped);
  XMapWindow(fl_display, unmapped);  // BadWindow: it is gone
  XSync(fl_display, False);
  // Still here, and the connection still answers: a window made now exists.
  const Window later = XCreateSimpleWindow(fl_display, DefaultRootWindow(fl_display), 0, 0, 10,
                                           10, 0, 0, 0);
  XWindowAttributes attributes;
  EXPECT_NE(XGetWindowAttributes(fl_display, later, &attributes), 0);
  EXPECT_EQ(attributes.width, 10);
  XDestroyWindow(fl_display, later);
}

}  // namespace
