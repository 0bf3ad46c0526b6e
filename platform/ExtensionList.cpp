// Provides: ExtensionListHolds, for the swap control of both builds. Does
// not provide: any query of the extension strings themselves.
#include "platform/ExtensionList.h"

#include <cstring>

bool ExtensionListHolds(const char* list, const char* name) {
  if (list == nullptr) return false;
  const size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
    const bool startsEntry = at == list || at[-1] == ' ';
    const bool endsEntry = at[length] == '\0' || at[length] == ' ';
    if (startsEntry && endsEntry) return true;
  }
  return false;
}
