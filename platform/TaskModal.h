// Task modality of the program's own dialogs and boxes: while one runs,
// every other window of the program takes no input, and when it closes the
// window that was active before is active again.
//
// Provides: RunTaskModal. On Windows, whose dialogs disable only their
// owner, it disables the program's windows around the dialog itself
// (platform/win32/TaskModal.cpp); on Linux the layer's dialogs and boxes
// are task-modal of their own, and it only runs the dialog.
#pragma once

#include <functional>

// Runs dialog, which shows a dialog or box and returns once it has closed;
// an exception from it leaves the windows enabled again.
#ifdef _WIN32
void RunTaskModal(const std::function<void()>& dialog);
#else
inline void RunTaskModal(const std::function<void()>& dialog) { dialog(); }
#endif
