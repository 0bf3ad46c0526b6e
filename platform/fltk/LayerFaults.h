// Test hooks of the FLTK layer: make chosen calls fail on purpose, and see
// message boxes without showing them. Always compiled in; inert until a test
// sets them.
//
// Provides: LayerFailCall, LayerClearFaults, LayerCallFails and the message
// box hook. Does not provide: failures of calls not listed in LayerCall.
#pragma once

#include "platform/fltk/Win32Api.h"

enum class LayerCall {
  RegisterClassA,
  UnregisterClassA,
  CreateWindowExA,
  DestroyWindow,
  GetDC,
  ReleaseDC,
  ChoosePixelFormat,
  SetPixelFormat,
  wglCreateContext,
  wglMakeCurrent,         // with a context: making it current
  wglMakeCurrentRelease,  // with a null context: releasing the current one
  wglDeleteContext,
  Count
};

// From now on every call of `call` fails as the real call fails (0, null or
// FALSE), until LayerClearFaults.
void LayerFailCall(LayerCall call);
void LayerClearFaults();

// True when a test has made `call` fail.
bool LayerCallFails(LayerCall call);

// When set, MessageBoxA calls this instead of showing a box, and returns
// its result.
using LayerMessageBoxHook = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
extern LayerMessageBoxHook LayerMessageBoxSpy;
