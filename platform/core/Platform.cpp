// The program's own platform calls on Linux, over the toolkit side: its
// start-up (platform/StartUp.h) and its swap control (platform/SwapControl.h).
//
// Provides: PreparePlatform, which opens the display for the layer and says
// on standard error why there is none; ArrangeSwapIntervalOne, which only
// reports whether swap control is offered (the toolkit asks for the
// interval itself at a window's first swap, when its context is bound to
// it); DisplayRefreshRate, the display's rate where the toolkit can say.
// Does not provide: PresentFrame (platform/FramePacing.cpp, the same on
// every platform).
#include "platform/StartUp.h"
#include "platform/SwapControl.h"
#include "platform/fltk/Toolkit.h"

#include <cstdio>

bool PreparePlatform() {
  if (LayerDisplayAvailable()) return true;
  const std::string name = LayerDisplayName();
  if (!name.empty())
    std::fprintf(stderr, "Cannot open the X display \"%s\".\n", name.c_str());
  else
    std::fprintf(stderr, "Cannot open an X display: DISPLAY is not set.\n");
  return false;
}

bool ArrangeSwapIntervalOne(HDC dc) {
  return dc && LayerDisplayAvailable() && LayerOffersSwapControl();
}

double DisplayRefreshRate(HDC) {
  const double rate = LayerDisplayAvailable() ? LayerRefreshRate() : 0;
  return rate > 0 ? rate : UsualRefreshRate;
}
