// Start-up of the platform, called by the program's entry before any window
// is created.
//
// Provides: PreparePlatform. On Linux the layer's core opens the X display
// through the toolkit side (platform/core/Platform.cpp); on Windows the
// system has prepared itself and it only says so (platform/win32/StartUp.cpp).
#pragma once

// With no display it says so on standard error and returns false; the
// program still runs, and every message box it shows then goes to standard
// error.
bool PreparePlatform();
