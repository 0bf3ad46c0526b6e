// Default processing of messages, and the end of a window that it leads to.
//
// Provides: DefWindowProcA (WM_CLOSE destroys the window, Alt+F4 becomes
// WM_CLOSE, and the toolkit's reports of Reports.h keep the activation
// model of Activation.cpp: WM_MOUSEACTIVATE activates on a press,
// WM_NCACTIVATE follows the window manager's activation and its loss),
// DestroyWindow (WM_DESTROY to the window, then to each child, before any of
// them goes) and LayerDestroyTree. DestroyWindow and the default processing
// of WM_CLOSE that calls it stand together, so that no other file is called
// back. Does not provide: the default processing of any other message
// (it returns 0), WM_NCDESTROY.
#include "platform/core/Core.h"
#include "platform/fltk/Toolkit.h"

namespace {
bool IsAltF4(UINT message, WPARAM wParam, LPARAM lParam) {
  constexpr LPARAM AltHeld = 1 << 29;
  return message == WM_SYSKEYDOWN && wParam == VK_F4 && (lParam & AltHeld);
}
}  // namespace

void LayerDestroyTree(HWND window) {
  SendMessageA(window, WM_DESTROY, 0, 0);
  for (HWND child : LayerChildWindows(window)) LayerDestroyTree(child);
  LayerForgetMessagesOf(window);
  LayerDropDeviceContext(window);
  LayerDeleteToolkitWindow(window);
  LayerForgetActivationOf(window);
  LayerRemoveWindow(window);
}

BOOL DestroyWindow(HWND window) {
  if (LayerCallFails(LayerCall::DestroyWindow) || !LayerFindWindow(window)) return FALSE;
  LayerDestroyTree(window);
  return TRUE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_MOUSEACTIVATE:
      LayerActivateOnPress(window);
      return MA_ACTIVATE;
    case WM_NCACTIVATE:
      if (wParam)
        LayerNoteActivation(window);
      else
        LayerNoteDeactivation(window);
      return TRUE;
  }
  if (IsAltF4(message, wParam, lParam)) SendMessageA(window, WM_CLOSE, 0, 0);
  return 0;
}
