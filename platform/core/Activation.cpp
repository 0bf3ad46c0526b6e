// The model of activation, keyboard focus, enabled state, mouse capture and
// modality: the one place that keeps them.
//
// The state: the focus record (the window that has the keyboard focus as
// the program sees it; its top-level window is the active one), the capture
// (the window that holds the mouse), the WS_DISABLED bit of each window's
// style, and the modal bracket (its depth, the windows it disabled, and
// the window that was active before it). Three things change it: the
// program's calls, the toolkit's reports of the window manager's
// activation, of its loss and of a press (Reports.h, as default processing
// hands them on), and the end of a window.
//
// Provides: SetForegroundWindow, SetFocus, GetFocus, SetCapture and
// ReleaseCapture (WM_CAPTURECHANGED is sent to the window that loses the
// capture, and posted when it goes with the focus), EnableWindow,
// IsWindowEnabled, and the activation and modal side of Core.h. Does not
// provide: WM_ACTIVATE, WM_SETFOCUS or WM_KILLFOCUS, GetCapture, owner
// windows, a modal loop itself (each box or dialog runs its own), or
// bringing its dialog forward (the toolkit's, platform/fltk/Input.cpp).
#include "platform/core/Core.h"
#include "platform/fltk/Toolkit.h"

namespace {
HWND FocusWindow = nullptr;
HWND CaptureWindow = nullptr;

int ModalDepth = 0;
std::vector<HWND> DisabledWindows;
HWND ActiveBefore = nullptr;

// A disabled window cannot be active while a modal loop runs.
bool DisabledDuringALoop(HWND window) { return ModalDepth > 0 && !LayerTakesInput(window); }
}  // namespace

BOOL SetForegroundWindow(HWND window) {
  if (LayerCallFails(LayerCall::SetForegroundWindow)) return FALSE;
  return LayerBringToFront(window);
}

HWND SetFocus(HWND window) {
  if (LayerCallFails(LayerCall::SetFocus) || !LayerFindWindow(window)) return nullptr;
  HWND previous = FocusWindow;
  FocusWindow = window;
  LayerGiveInputFocus(window);
  return previous;
}

HWND GetFocus() { return FocusWindow; }

HWND SetCapture(HWND window) {
  HWND previous = CaptureWindow;
  if (!LayerFindWindow(window)) return previous;
  CaptureWindow = window;
  if (previous && previous != window)
    SendMessageA(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
  return previous;
}

BOOL ReleaseCapture() {
  HWND previous = CaptureWindow;
  CaptureWindow = nullptr;
  if (previous) SendMessageA(previous, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  LayerWindow* record = LayerFindWindow(window);
  if (!record) return FALSE;
  BOOL wasDisabled = record->IsDisabled();
  if (enable)
    record->style &= ~WS_DISABLED;
  else
    record->style |= WS_DISABLED;
  LayerEnableToolkitWindow(window, enable);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
  LayerWindow* record = LayerFindWindow(window);
  return record && !record->IsDisabled();
}

void LayerActivateOnPress(HWND window) {
  if (!LayerTakesInput(window) || FocusWindow == window) return;
  SetForegroundWindow(window);
  SetFocus(window);
}

void LayerNoteActivation(HWND window) {
  if (DisabledDuringALoop(window)) return;
  LayerWindow* focused = LayerFindWindow(FocusWindow);
  if (FocusWindow != window && !(focused && focused->parent == window)) FocusWindow = window;
}

void LayerNoteDeactivation(HWND topLevel) {
  LayerWindow* record = LayerFindWindow(CaptureWindow);
  if (!record || (CaptureWindow != topLevel && record->parent != topLevel)) return;
  HWND lost = CaptureWindow;
  CaptureWindow = nullptr;
  LayerPostMessage(lost, WM_CAPTURECHANGED, 0, 0);
}

void LayerForgetActivationOf(HWND window) {
  if (FocusWindow == window) FocusWindow = nullptr;
  if (CaptureWindow == window) CaptureWindow = nullptr;
}

void LayerBeginModal() {
  if (ModalDepth++ > 0) return;
  LayerModalLoopBegins();
  ActiveBefore = GetFocus();
  DisabledWindows.clear();
  for (HWND window : LayerTopLevelWindows())
    if (IsWindowEnabled(window)) {
      EnableWindow(window, FALSE);
      DisabledWindows.push_back(window);
    }
}

void LayerEndModal() {
  if (ModalDepth == 0 || --ModalDepth > 0) return;
  LayerModalLoopEnded();
  for (HWND window : DisabledWindows)
    if (LayerFindWindow(window)) EnableWindow(window, TRUE);
  DisabledWindows.clear();
  if (LayerFindWindow(ActiveBefore)) {
    SetForegroundWindow(ActiveBefore);
    SetFocus(ActiveBefore);
  }
  ActiveBefore = nullptr;
}
