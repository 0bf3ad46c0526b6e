// Swap control on Windows through WGL_EXT_swap_control.
//
// Provides: RequestSwapIntervalOne. It looks the extension up in the WGL
// extension string (through WGL_ARB_extensions_string or
// WGL_EXT_extensions_string) and in the GL extension string, where older
// drivers list it, and calls wglSwapIntervalEXT(1) only when it is listed
// and the entry point exists. Does not provide: adaptive (-1) or other
// intervals, or any pacing of its own where the extension is missing.
#include "platform/SwapControl.h"

#include <GL/gl.h>

#include <cstring>

namespace {

typedef const char*(WINAPI* GetExtensionsStringArbProc)(HDC);
typedef const char*(WINAPI* GetExtensionsStringExtProc)();
typedef BOOL(WINAPI* SwapIntervalExtProc)(int);

// The GL entry points come back as a generic procedure; each is cast once
// here to its own signature.
template <typename Proc>
Proc LookUp(const char* name) {
  return reinterpret_cast<Proc>(reinterpret_cast<void*>(wglGetProcAddress(name)));
}

// Whether the space-separated list holds name as a whole entry.
bool ListHolds(const char* list, const char* name) {
  if (list == nullptr) return false;
  const size_t length = std::strlen(name);
  for (const char* at = std::strstr(list, name); at != nullptr; at = std::strstr(at + 1, name)) {
    const bool startsEntry = at == list || at[-1] == ' ';
    const bool endsEntry = at[length] == '\0' || at[length] == ' ';
    if (startsEntry && endsEntry) return true;
  }
  return false;
}

bool SwapControlOffered(HDC dc) {
  const char* const name = "WGL_EXT_swap_control";
  if (auto arb = LookUp<GetExtensionsStringArbProc>("wglGetExtensionsStringARB")) {
    if (ListHolds(arb(dc), name)) return true;
  }
  if (auto ext = LookUp<GetExtensionsStringExtProc>("wglGetExtensionsStringEXT")) {
    if (ListHolds(ext(), name)) return true;
  }
  return ListHolds(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
}

}  // namespace

bool RequestSwapIntervalOne(HDC dc) {
  if (!SwapControlOffered(dc)) return false;
  auto swapInterval = LookUp<SwapIntervalExtProc>("wglSwapIntervalEXT");
  return swapInterval != nullptr && swapInterval(1) != FALSE;
}
