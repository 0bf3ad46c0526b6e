// Presentation of SwapBuffers: GLX swap control with an interval of 1 where
// it is offered, asked for once per drawable.
//
// Provides: LayerPresent, which asks for the interval at a drawable's first
// swap with its context bound to it, LayerOffersSwapControl, and
// LayerRefreshRate from the X server's RandR extension (the core's
// platform/core/Platform.cpp serves both to the program). Does not provide:
// any other interval, or pacing where the interval is not honoured (the
// program's PresentFrame times its frames for that, platform/FramePacing.cpp).
#include "platform/ExtensionList.h"
#include "platform/fltk/Fltk.h"

#include <FL/x.H>
#include <GL/glx.h>
#include <X11/extensions/Xrandr.h>

#include <set>

namespace {
enum class SwapControl { Unknown, Ext, Mesa, Sgi, Missing };
SwapControl Control = SwapControl::Unknown;
std::set<Window> IntervalSet;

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

}  // namespace

bool LayerOffersSwapControl() {
  if (Control == SwapControl::Unknown) Control = FindSwapControl();
  return Control != SwapControl::Missing;
}

void LayerPresent(LayerDrawable target, bool contextIsCurrent) {
  const Window drawable = static_cast<Window>(target);
  if (contextIsCurrent && LayerOffersSwapControl() && !IntervalSet.count(drawable)) {
    if (RequestIntervalOne(drawable))
      IntervalSet.insert(drawable);
    else
      Control = SwapControl::Missing;
  }
  glXSwapBuffers(fl_display, drawable);
}

double LayerRefreshRate() {
  int event = 0, error = 0;
  if (!XRRQueryExtension(fl_display, &event, &error)) return 0;
  XRRScreenConfiguration* screen = XRRGetScreenInfo(fl_display, RootWindow(fl_display, fl_screen));
  if (!screen) return 0;
  const short rate = XRRConfigCurrentRate(screen);
  XRRFreeScreenConfigInfo(screen);
  return rate > 0 ? rate : 0;
}
