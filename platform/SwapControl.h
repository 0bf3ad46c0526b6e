// Presentation pacing of the rendering window.
#pragma once

#include "platform/Win32.h"

// Asks the window system to present at most one frame per display refresh
// (a swap interval of 1) for the GL context current on dc. Where no swap
// control is offered nothing changes and false is returned.
bool RequestSwapIntervalOne(HDC dc);
