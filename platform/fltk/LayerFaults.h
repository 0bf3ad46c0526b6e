// Test hooks of the FLTK layer: make chosen calls fail on purpose, watch the
// order of calls and messages, and see message boxes without showing them.
// Always compiled in; inert until a test sets them.
//
// Provides: LayerFailCall, LayerClearFaults, LayerEnter, and the call,
// message and message box spies. Does not provide: failures or reports of
// calls not listed in LayerCall.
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
  ShowWindow,
  SetForegroundWindow,
  SetFocus,
  SwapBuffers,
  Count
};

// From now on every call of `call` fails as the real call fails (0, null or
// FALSE), until LayerClearFaults.
void LayerFailCall(LayerCall call);
void LayerClearFaults();

// Every listed call starts here: reports itself to LayerCallSpy and learns
// whether a test has made it fail.
bool LayerEnter(LayerCall call);

// When set, told of every listed call as it starts.
using LayerCallHook = void (*)(LayerCall call);
extern LayerCallHook LayerCallSpy;

// When set, told of every message just before a window procedure gets it,
// sent or dispatched.
using LayerMessageHook = void (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
extern LayerMessageHook LayerMessageSpy;

// When set, MessageBoxA calls this instead of showing a box, and returns
// its result.
using LayerMessageBoxHook = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
extern LayerMessageBoxHook LayerMessageBoxSpy;
