// Presentation pacing of SwapBuffers: on this layer every swap is paced, by
// GLX swap control where it is offered and by a 60 Hz clock elsewhere.
//
// Provides: LayerPresent, and RequestSwapIntervalOne for the program, which
// only reports whether GLX swap control paces the swaps. Does not provide:
// any other interval, or knowledge of the real refresh rate where GLX has no
// swap control; 60 Hz is assumed there.
#include "platform/ExtensionList.h"
#include "platform/SwapControl.h"
#include "platform/fltk/Layer.h"

#include <FL/x.H>
#include <GL/glx.h>

#include <chrono>
#include <set>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto DisplayPeriod = std::chrono::nanoseconds(1000000000 / 60);

enum class SwapControl { Unknown, Ext, Mesa, Sgi, Missing };
SwapControl Control = SwapControl::Unknown;
std::set<Window> PacedDrawables;

// Calling a swap-control entry point that the server lacks has crashed, so
// only an extension named in the string is used.
SwapControl FindSwapControl() {
  const char* extensions = glXQueryExtensionsString(fl_display, fl_screen);
  if (ExtensionListHolds(extensions, "GLX_EXT_swap_control")) return SwapControl::Ext;
  if (ExtensionListHolds(extensions, "GLX_MESA_swap_control")) return SwapControl::Mesa;
  if (ExtensionListHolds(extensions, "GLX_SGI_swap_control")) return SwapControl::Sgi;
  return SwapControl::Missing;
}

template <class Function>
Function EntryPoint(const char* name) {
  return reinterpret_cast<Function>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

bool RequestIntervalOne(Window drawable) {
  switch (Control) {
    case SwapControl::Ext: {
      auto set = EntryPoint<void (*)(Display*, GLXDrawable, int)>("glXSwapIntervalEXT");
      if (set) set(fl_display, drawable, 1);
      return set != nullptr;
    }
    case SwapControl::Mesa: {
      auto set = EntryPoint<int (*)(unsigned)>("glXSwapIntervalMESA");
      return set && set(1) == 0;
    }
    case SwapControl::Sgi: {
      auto set = EntryPoint<int (*)(int)>("glXSwapIntervalSGI");
      return set && set(1) == 0;
    }
    default:
      return false;
  }
}

void WaitForNextTick() {
  static const Clock::time_point Epoch = Clock::now();
  auto ticks = (Clock::now() - Epoch) / DisplayPeriod + 1;
  std::this_thread::sleep_until(Epoch + ticks * DisplayPeriod);
}


bool OffersSwapControl() {
  if (Control == SwapControl::Unknown) Control = FindSwapControl();
  return Control != SwapControl::Missing;
}
}  // namespace

bool RequestSwapIntervalOne(HDC dc) {
  return dc && LayerDisplayAvailable() && OffersSwapControl();
}

void LayerPresent(Window drawable, bool contextIsCurrent) {
  if (contextIsCurrent && OffersSwapControl() && !PacedDrawables.count(drawable)) {
    if (RequestIntervalOne(drawable))
      PacedDrawables.insert(drawable);
    else
      Control = SwapControl::Missing;
  }
  glXSwapBuffers(fl_display, drawable);
  if (!PacedDrawables.count(drawable)) WaitForNextTick();
}
