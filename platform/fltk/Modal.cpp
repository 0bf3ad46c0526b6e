// The bracket around a modal loop: while a box or a dialog runs its own
// loop, the program's other windows take no input.
//
// Provides: LayerBeginModal, LayerEndModal. Does not provide: the modal loop
// itself (each box or dialog runs its own), or owner windows.
#include "platform/fltk/Layer.h"

namespace {
int ModalDepth = 0;
std::vector<HWND> DisabledWindows;
HWND ActiveBefore = nullptr;
}  // namespace

void LayerBeginModal() {
  if (ModalDepth++ > 0) return;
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
  for (HWND window : DisabledWindows)
    if (LayerFindWindow(window)) EnableWindow(window, TRUE);
  DisabledWindows.clear();
  if (LayerFindWindow(ActiveBefore)) {
    SetForegroundWindow(ActiveBefore);
    SetFocus(ActiveBefore);
  }
  ActiveBefore = nullptr;
}
