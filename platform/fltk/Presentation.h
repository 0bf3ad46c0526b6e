// Internal: presenting a GL window's back buffer at the display's rate.
//
// Provides: LayerPresent, LayerOffersSwapControl. Does not provide: any frame timing for the
// program; it only keeps presentation from running faster than the display.
#pragma once

#include <X11/Xlib.h>

// Swaps the drawable's buffers. Where GLX offers swap control, the swap
// interval 1 is asked for once and the swap waits for the display itself;
// elsewhere the call waits for the next tick of a 60 Hz display clock.
// contextIsCurrent says whether the current context is bound to drawable,
// which the per-context swap controls need.
void LayerPresent(Window drawable, bool contextIsCurrent);

// Whether GLX offers swap control on this display.
bool LayerOffersSwapControl();
