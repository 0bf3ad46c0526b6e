// Presentation pacing of the rendering window.
//
// Provides: RequestSwapIntervalOne and DisplayRefreshRate (each platform's
// own: platform/fltk/Presentation.cpp, platform/win32/SwapControl.cpp) and
// PresentFrame (platform/FramePacing.cpp, the same on both).
#pragma once

#include "platform/Win32.h"

// Asks the window system to present at most one frame per display refresh
// (a swap interval of 1) for the GL context current on dc. Where no swap
// control is offered nothing changes and false is returned.
bool RequestSwapIntervalOne(HDC dc);

// The refresh rate in Hz of the display that shows dc's window; 60 where the
// system does not say.
double DisplayRefreshRate(HDC dc);

// Presents the back buffer of dc (SwapBuffers) and keeps the frames at the
// display's rate where the swap does not wait for the display itself. Its
// result is SwapBuffers'.
BOOL PresentFrame(HDC dc);
