// The window table: every live window of the layer, in creation order, and
// the depth of toolkit event handling.
//
// Provides: LayerAddWindow, LayerRemoveWindow, LayerFindWindow,
// LayerToolkitWindow, LayerNativeWindow, LayerTopLevelWindows,
// LayerChildWindows, LayerClassInUse, LayerEventDepth. It calls no other file
// of the layer, so that every file can read the table. Does not provide:
// making or destroying windows (Windows.cpp).
#include "platform/fltk/Layer.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <algorithm>

int LayerEventDepth = 0;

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

Fl_Window* LayerToolkitWindow(HWND window) {
  LayerWindow* record = LayerFindWindow(window);
  return record && record->IsTopLevel() && record->widget ? record->widget->as_window() : nullptr;
}

Window LayerNativeWindow(HWND window) {
  Fl_Window* toolkit = LayerToolkitWindow(window);
  return toolkit && toolkit->shown() ? fl_xid(toolkit) : 0;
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

bool LayerClassInUse(const std::string& className) {
  return std::any_of(LiveWindows.begin(), LiveWindows.end(),
                     [&](const auto& entry) { return entry->className == className; });
}
