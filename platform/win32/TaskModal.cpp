// Task modality on Windows: the program's windows are disabled while a
// dialog of the form library or its error box runs its own loop.
//
// Provides: RunTaskModal. Windows' dialogs disable only their owner (the
// panel), so the rendering window would go on taking clicks and keys; here
// every visible enabled window of the thread is disabled, and when the
// dialog closes they are enabled again and the window that was active
// before is activated. Does not provide: modality for other threads'
// windows.
#include "platform/TaskModal.h"

#include "platform/Win32.h"

#include <vector>

namespace {
class TaskWindowsDisabled {
 public:
  TaskWindowsDisabled() : ActiveBefore(GetActiveWindow()) {
    EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(this));
  }
  ~TaskWindowsDisabled() {
    ActivateTheWindowActiveBefore();
    for (HWND window : Disabled)
      if (IsWindow(window)) EnableWindow(window, TRUE);
  }

 private:
  // Under Wine a window manager chooses the window that gets the focus
  // when the dialog goes, and asks it to take the focus a moment later;
  // Wine hands the focus of a disabled window on to the active one. So the
  // window active before is enabled and activated at once, and the others
  // stay disabled while Wine reads the window manager's events of that
  // moment, for at most a quarter of a second. Paints are handled, so that
  // what the dialog covered is drawn again; every other message stays
  // queued for the program's loop.
  void ActivateTheWindowActiveBefore() {
    if (ActiveBefore == nullptr || !IsWindow(ActiveBefore)) return;
    EnableWindow(ActiveBefore, TRUE);
    SetActiveWindow(ActiveBefore);
    const DWORD end = GetTickCount() + 250;
    for (DWORD now = GetTickCount(); now < end; now = GetTickCount()) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, end - now, QS_ALLINPUT);
      MSG msg;
      while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&msg);
      PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
  }
  static BOOL CALLBACK DisableOne(HWND window, LPARAM data) {
    auto* self = reinterpret_cast<TaskWindowsDisabled*>(data);
    if (IsWindowVisible(window) && IsWindowEnabled(window)) {
      EnableWindow(window, FALSE);
      self->Disabled.push_back(window);
    }
    return TRUE;
  }
  HWND ActiveBefore;
  std::vector<HWND> Disabled;
};
}  // namespace

void RunTaskModal(const std::function<void()>& dialog) {
  TaskWindowsDisabled modal;
  dialog();
}
