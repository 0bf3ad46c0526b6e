// Start-up of the FLTK layer, called by the Linux entry point before WinMain.
//
// Provides: LayerStartUp. Does not provide: anything the Win32 build needs;
// on Windows the system prepares itself.
#pragma once

// Opens the X display. With no display it says so on standard error and
// returns false; the program still runs, and every message box it shows
// then goes to standard error.
bool LayerStartUp();
