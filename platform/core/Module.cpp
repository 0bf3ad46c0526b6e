// The program's module: the one module of the layer.
//
// Provides: GetModuleHandleA and GetModuleFileNameA (the program's own
// file, as /proc/self/exe names it). It calls no other file of the layer.
// Does not provide: modules other than the program, or module names.
#include "platform/core/Core.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

struct LayerModule {};

namespace {
LayerModule TheModule;
}  // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName) { return moduleName ? nullptr : &TheModule; }

// As on Win32, a name longer than the buffer is cut to fit, with its end
// marked, and the result is the buffer's size.
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  if ((module && module != &TheModule) || !fileName || size == 0 || length <= 0) return 0;
  const DWORD copied = std::min(static_cast<DWORD>(length), size - 1);
  std::memcpy(fileName, path, copied);
  fileName[copied] = '\0';
  return static_cast<DWORD>(length) < size ? copied : size;
}
