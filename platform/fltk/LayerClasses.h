// Internal: the window-class table of the FLTK layer.
//
// Provides: the class record, lookup by name, and the predefined button
// class. Does not provide: any Win32 call (Classes.cpp has those).
#pragma once

#include "platform/fltk/Win32Api.h"

#include <string>

struct LayerClass {
  std::string name;
  WNDPROC procedure;
  UINT style;
  HBRUSH background;
  HINSTANCE instance;
  ATOM atom;
};

// A registered or predefined class by name (any case), or null.
const LayerClass* LayerFindClass(LPCSTR name);
bool LayerIsPredefinedClass(LPCSTR name);

// The predefined "BUTTON" class, served by the layer's own procedure.
const LayerClass& LayerButtonClass();

// True while a live window belongs to the class; such a class cannot be
// unregistered.
bool LayerClassInUse(const std::string& className);
