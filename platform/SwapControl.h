// Presentation pacing of the rendering window.
//
// Provides: ArrangeSwapIntervalOne and DisplayRefreshRate (each platform's
// own: on Linux the layer's core, platform/core/Platform.cpp, over the
// toolkit side; platform/win32/SwapControl.cpp) and PresentFrame
// (platform/FramePacing.cpp, the same on both).
#pragma once

#include "platform/Win32.h"

// Arranges for the GL context current on dc to present at most one frame
// per display refresh (a swap interval of 1), where the window system offers
// swap control: on Windows the interval is set at once; on Linux the layer
// sets it itself at each window's first swap, so here it only learns whether
// it can. Where no swap control is offered nothing changes and false is
// returned.
bool ArrangeSwapIntervalOne(HDC dc);

// The refresh rate in Hz of the display that shows dc's window;
// UsualRefreshRate where the system does not say.
constexpr double UsualRefreshRate = 60;
double DisplayRefreshRate(HDC dc);

// Presents the back buffer of dc (SwapBuffers) and keeps the frames at the
// display's rate where the swap does not wait for the display itself. Its
// result is SwapBuffers'.
BOOL PresentFrame(HDC dc);
