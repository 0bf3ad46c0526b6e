// The extension strings of GL and its window-system bindings (GLX, WGL):
// one space-separated list of names.
#pragma once

// Whether the list holds name as a whole entry; false for a null list.
bool ExtensionListHolds(const char* list, const char* name);
