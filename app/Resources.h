// The program's resources: on Windows compiled into the .exe from
// Vozididudira.rc.in; the Linux layer serves the same icon from the program's
// own copy of it.
#pragma once

// The program's icon, that of its file and of both its windows.
#define IDI_PROGRAM 1
