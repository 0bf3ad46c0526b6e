// The Win32 windowing, GDI, WGL and common-dialog subset that the program
// calls, under the platform's own names.
//
// On Windows this is the real API. Elsewhere it is our own layer (its Win32
// core platform/core/ over the toolkit side platform/fltk/), declared in
// platform/core/Win32Api.h: only the calls, messages and values declared
// there exist, and they behave as the program relies on, not as a full
// emulation.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commdlg.h>
#include <cderr.h>
#else
#include "platform/core/Win32Api.h"
#endif
