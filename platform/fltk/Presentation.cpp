// Presentation pacing of SwapBuffers.
//
// Provides: LayerPresent, LayerOffersSwapControl. Does not provide: knowledge of the real refresh
// rate where GLX has no swap control; 60 Hz is assumed there.
#include "platform/fltk/Presentation.h"

#include <FL/x.H>
#include <GL/glx.h>

#include <chrono>
#include <cstring>
#include <set>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
constexpr auto DisplayPeriod = std::chrono::nanoseconds(1000000000 / 60);

enum class SwapControl { Unknown, Ext, Mesa, Sgi, Missing };
SwapControl Control = SwapControl::Unknown;
std::set<Window> PacedDrawables;

bool Offers(const char* extensions, const char* name) {
  size_t length = std::strlen(name);
  for (const char* at = extensions; at && (at = std::strstr(at, name)); at += length) {
    bool starts = at == extensions || at[-1] == ' ';
    bool ends = at[length] == ' ' || at[length] == '\0';
    if (starts && ends) return true;
  }
  return false;
}

// Calling a swap-control entry point that the server lacks has crashed, so
// only an extension named in the string is used.
SwapControl FindSwapControl() {
  const char* extensions = glXQueryExtensionsString(fl_display, fl_screen);
  if (Offers(extensions, "GLX_EXT_swap_control")) return SwapControl::Ext;
  if (Offers(extensions, "GLX_MESA_swap_control")) return SwapControl::Mesa;
  if (Offers(extensions, "GLX_SGI_swap_control")) return SwapControl::Sgi;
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
}  // namespace

bool LayerOffersSwapControl() {
  if (Control == SwapControl::Unknown) Control = FindSwapControl();
  return Control != SwapControl::Missing;
}

void LayerPresent(Window drawable, bool contextIsCurrent) {
  if (contextIsCurrent && LayerOffersSwapControl() && !PacedDrawables.count(drawable)) {
    if (RequestIntervalOne(drawable))
      PacedDrawables.insert(drawable);
    else
      Control = SwapControl::Missing;
  }
  glXSwapBuffers(fl_display, drawable);
  if (!PacedDrawables.count(drawable)) WaitForNextTick();
}
