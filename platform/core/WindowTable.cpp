// The window table: every live window of the layer, in creation order.
//
// Provides: LayerAddWindow, LayerRemoveWindow, LayerFindWindow,
// LayerTopLevelWindows, LayerChildWindows, LayerTakesInput,
// LayerClassInUse. It calls no other file of the layer, so that every file,
// of either half, can read the table. Does not provide:
// making or destroying windows (Windows.cpp, DefaultProcessing.cpp).
#include "platform/core/Core.h"

#include <algorithm>

namespace {
std::vector<std::unique_ptr<LayerWindow>> LiveWindows;  // in creation order
}  // namespace

void LayerAddWindow(std::unique_ptr<LayerWindow> record) {
  LiveWindows.push_back(std::move(record));
}

void LayerRemoveWindow(HWND window) {
  LiveWindows.erase(std::remove_if(LiveWindows.begin(), LiveWindows.end(),
                                   [window](const auto& entry) { return entry.get() == window; }),
                    LiveWindows.end());
}

LayerWindow* LayerFindWindow(HWND window) {
  for (const auto& entry : LiveWindows)
    if (entry.get() == window) return entry.get();
  return nullptr;
}

std::vector<HWND> LayerTopLevelWindows() {
  std::vector<HWND> windows;
  for (const auto& entry : LiveWindows)
    if (entry->IsTopLevel()) windows.push_back(entry.get());
  return windows;
}

std::vector<HWND> LayerChildWindows(HWND parent) {
  std::vector<HWND> children;
  for (const auto& entry : LiveWindows)
    if (entry->parent == parent) children.push_back(entry.get());
  return children;
}

bool LayerTakesInput(HWND window) {
  for (LayerWindow* record = LayerFindWindow(window); record; record = LayerFindWindow(record->parent)) {
    if (record->style & WS_DISABLED) return false;
    if (record->IsTopLevel()) return true;
  }
  return false;
}

bool LayerClassInUse(const std::string& className) {
  return std::any_of(LiveWindows.begin(), LiveWindows.end(),
                     [&](const auto& entry) { return entry->className == className; });
}
