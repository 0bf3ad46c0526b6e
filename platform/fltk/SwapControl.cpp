// Swap control for the program: on this layer every SwapBuffers is paced
// already (Presentation.cpp), by GLX swap control where it is offered and by
// a 60 Hz clock elsewhere.
//
// Provides: RequestSwapIntervalOne. Does not provide: any other interval.
#include "platform/SwapControl.h"

#include "platform/fltk/Layer.h"
#include "platform/fltk/Presentation.h"

bool RequestSwapIntervalOne(HDC dc) {
  return dc && LayerDisplayAvailable() && LayerOffersSwapControl();
}
