// The toolkit side's record of each window of the layer, which the core
// never sees.
//
// Provides: LayerKeepToolkitRecord, LayerForgetToolkitRecord,
// LayerToolkitRecordOf, LayerToolkitWidget, LayerToolkitWindow,
// LayerNativeWindow and LayerDrawableOf. It calls no other file of the
// layer, so that every file of the toolkit side can read the records. Does
// not provide: making or deleting widgets (ToolkitWindows.cpp,
// ToolkitButtons.cpp).
#include "platform/fltk/Fltk.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <unordered_map>

namespace {
std::unordered_map<HWND, LayerToolkitRecord> Records;
}  // namespace

void LayerKeepToolkitRecord(HWND window, Fl_Widget* widget) { Records[window] = {widget}; }

void LayerForgetToolkitRecord(HWND window) { Records.erase(window); }

LayerToolkitRecord* LayerToolkitRecordOf(HWND window) {
  auto record = Records.find(window);
  return record == Records.end() ? nullptr : &record->second;
}

Fl_Widget* LayerToolkitWidget(HWND window) {
  const LayerToolkitRecord* record = LayerToolkitRecordOf(window);
  return record ? record->widget : nullptr;
}

// Only top-level windows have an FLTK window of their own; a button's
// widget is none.
Fl_Window* LayerToolkitWindow(HWND window) {
  Fl_Widget* widget = LayerToolkitWidget(window);
  return widget ? widget->as_window() : nullptr;
}

Window LayerNativeWindow(HWND window) {
  Fl_Window* toolkit = LayerToolkitWindow(window);
  return toolkit && toolkit->shown() ? fl_xid(toolkit) : 0;
}

LayerDrawable LayerDrawableOf(HWND window) {
  static_assert(sizeof(Window) <= sizeof(LayerDrawable), "an X window fits a drawable");
  return static_cast<LayerDrawable>(LayerNativeWindow(window));
}
