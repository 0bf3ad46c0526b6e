// Swap control on Windows through WGL_EXT_swap_control.
//
// Provides: ArrangeSwapIntervalOne. It looks the extension up in the WGL
// extension string (through WGL_ARB_extensions_string or
// WGL_EXT_extensions_string) and in the GL extension string, where older
// drivers list it, and calls wglSwapIntervalEXT(1) only when it is listed
// and the entry point exists. DisplayRefreshRate, from the device's
// vertical refresh. Does not provide: adaptive (-1) or other intervals, or
// pacing where the interval is not honoured (PresentFrame times the frames
// for that, platform/FramePacing.cpp).
#include "platform/SwapControl.h"

#include "platform/ExtensionList.h"

#include <GL/gl.h>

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

bool SwapControlOffered(HDC dc) {
  const char* const name = "WGL_EXT_swap_control";
  if (auto arb = LookUp<GetExtensionsStringArbProc>("wglGetExtensionsStringARB")) {
    if (ExtensionListHolds(arb(dc), name)) return true;
  }
  if (auto ext = LookUp<GetExtensionsStringExtProc>("wglGetExtensionsStringEXT")) {
    if (ExtensionListHolds(ext(), name)) return true;
  }
  return ExtensionListHolds(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), name);
}

}  // namespace

bool ArrangeSwapIntervalOne(HDC dc) {
  if (!SwapControlOffered(dc)) return false;
  auto swapInterval = LookUp<SwapIntervalExtProc>("wglSwapIntervalEXT");
  return swapInterval != nullptr && swapInterval(1) != FALSE;
}

// 0 and 1 stand for the hardware's default rate, which the system does not
// name.
double DisplayRefreshRate(HDC dc) {
  const int rate = dc ? GetDeviceCaps(dc, VREFRESH) : 0;
  return rate > 1 ? rate : UsualRefreshRate;
}
