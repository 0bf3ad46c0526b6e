// The Win32 windowing, GDI, WGL and common-dialog subset that the program
// calls, under the platform's own names.
//
// On Windows this is the real API. Elsewhere it is our own layer
// (platform/fltk/), declared in platform/fltk/Win32Api.h: only the calls,
// messages and values below exist there, and they behave as the program
// relies on, not as a full emulation.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commdlg.h>
#include <cderr.h>
#else
#include "platform/fltk/Win32Api.h"
#endif
