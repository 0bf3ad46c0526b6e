// Internal: what the layer tells the X window manager about its windows.
//
// Provides: the stacking, type and decoration hints of a shown window, and
// the activation request. Does not provide: anything a window manager does
// not read; without one, the hints stay as properties and do nothing.
#pragma once

#include "platform/fltk/Win32Api.h"

// Before a window is shown: makes ready what the hints need.
void LayerPrepareWindowManagerHints();

// After every show of a top-level window: WS_EX_TOPMOST keeps it above
// others (_NET_WM_STATE_ABOVE), WS_EX_TOOLWINDOW makes it a utility window,
// and a window without WS_SYSMENU gets no close, minimise or maximise box
// (_MOTIF_WM_HINTS).
void LayerApplyWindowManagerHints(HWND window);

// Asks the window manager to activate the window (_NET_ACTIVE_WINDOW).
void LayerRequestActivation(HWND window);
