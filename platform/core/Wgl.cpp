// Device contexts, pixel formats and OpenGL contexts, over the toolkit's
// GLX (platform/fltk/Glx.cpp).
//
// Provides: GetDC, ReleaseDC (a window's device context is its own and stays
// valid until the window is destroyed, as with CS_OWNDC; the screen's, of
// GetDC(nullptr), for as long as the program runs), GetDeviceCaps (the
// screen's resolution, LOGPIXELSX and LOGPIXELSY, from any of them),
// ChoosePixelFormat (a format index is a GLX visual id), SetPixelFormat
// (once per device context), wglCreateContext, wglMakeCurrent,
// wglDeleteContext, SwapBuffers, and the GL side of a window's life
// (Core.h). A pixel format's visual and a context's GLX side are records of
// the toolkit's (platform/fltk/Glx.cpp), opaque here. A context can be
// current before its window is shown: it is bound to a small unmapped
// stand-in window of the same visual and handed to the window when it is
// shown. Does not provide: GDI drawing, shared contexts,
// DescribePixelFormat, or contexts on other threads.
#include "platform/core/Core.h"
#include "platform/fltk/Toolkit.h"

#include <map>
#include <memory>
#include <set>

// A device context has a pixel format once it has the format's visual.
struct LayerDeviceContext {
  HWND window = nullptr;
  int format = 0;
  LayerVisual* visual = nullptr;  // the toolkit's, of its pixel format
};

struct LayerGLContext {
  LayerGlxContext* toolkit;  // the toolkit's context and its stand-in
  int format;
};

namespace {
std::map<HWND, std::unique_ptr<LayerDeviceContext>> DeviceContexts;
std::set<HGLRC> LiveContexts;
HDC CurrentDeviceContext = nullptr;
HGLRC CurrentContext = nullptr;

bool IsLive(HDC dc) {
  for (const auto& entry : DeviceContexts)
    if (entry.second.get() == dc) return true;
  return false;
}

// The drawable of a shown OpenGL window (its class has CS_OWNDC), or none.
LayerDrawable GlDrawableOf(HWND window) {
  LayerWindow* record = LayerFindWindow(window);
  bool gl = record && record->IsTopLevel() && (record->classStyle & CS_OWNDC);
  return gl ? LayerDrawableOf(window) : LayerNoDrawable;
}

// The drawable a context is bound to for a device context: the window while
// it is shown, else none, which stands for the context's stand-in.
LayerDrawable DrawableFor(HDC dc, HGLRC context) {
  LayerDrawable native = dc ? GlDrawableOf(dc->window) : LayerNoDrawable;
  if (native != LayerNoDrawable) LayerLendContext(dc->window, context->toolkit);
  return native;
}

void ReleaseCurrent() {
  if (CurrentContext) LayerUnbindGlContext();
  CurrentDeviceContext = nullptr;
  CurrentContext = nullptr;
}
}  // namespace

HDC GetDC(HWND window) {
  LayerWindow* record = LayerFindWindow(window);
  if (LayerCallFails(LayerCall::GetDC) || (window && !record) || !LayerDisplayAvailable())
    return nullptr;
  auto& dc = DeviceContexts[window];
  if (!dc) {
    dc = std::make_unique<LayerDeviceContext>();
    dc->window = window;
  }
  return dc.get();
}

int ReleaseDC(HWND window, HDC dc) {
  if (LayerCallFails(LayerCall::ReleaseDC) || !IsLive(dc) || dc->window != window) return 0;
  return 1;
}

int GetDeviceCaps(HDC dc, int index) {
  if (!IsLive(dc) || (index != LOGPIXELSX && index != LOGPIXELSY)) return 0;
  return LayerScreenDpi();
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
  if (LayerCallFails(LayerCall::ChoosePixelFormat) || !IsLive(dc) || !request ||
      !(request->dwFlags & PFD_SUPPORT_OPENGL) || request->iPixelType != PFD_TYPE_RGBA)
    return 0;
  return LayerChooseVisual(*request);
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
  // The screen's device context takes no pixel format.
  if (LayerCallFails(LayerCall::SetPixelFormat) || !IsLive(dc) || !dc->window || format <= 0)
    return FALSE;
  if (dc->visual) return dc->format == format;
  dc->visual = LayerOpenVisual(format);
  if (dc->visual) dc->format = format;
  return dc->visual != nullptr;
}

HGLRC wglCreateContext(HDC dc) {
  if (LayerCallFails(LayerCall::wglCreateContext) || !IsLive(dc) || !dc->visual) return nullptr;
  LayerGlxContext* toolkit = LayerOpenGlContext(*dc->visual);
  if (!toolkit) return nullptr;
  HGLRC context = new LayerGLContext{toolkit, dc->format};
  LiveContexts.insert(context);
  return context;
}

BOOL wglMakeCurrent(HDC dc, HGLRC context) {
  if (!context) {
    if (LayerCallFails(LayerCall::wglMakeCurrentRelease)) return FALSE;
    ReleaseCurrent();
    return TRUE;
  }
  if (LayerCallFails(LayerCall::wglMakeCurrent) || !LiveContexts.count(context) || !IsLive(dc) ||
      !dc->visual || dc->format != context->format)
    return FALSE;
  if (!LayerBindGlContext(DrawableFor(dc, context), *context->toolkit)) return FALSE;
  CurrentDeviceContext = dc;
  CurrentContext = context;
  return TRUE;
}

BOOL wglDeleteContext(HGLRC context) {
  if (LayerCallFails(LayerCall::wglDeleteContext) || !LiveContexts.count(context)) return FALSE;
  if (CurrentContext == context) ReleaseCurrent();
  LayerWithdrawContext(*context->toolkit);
  LayerCloseGlContext(context->toolkit);
  LiveContexts.erase(context);
  delete context;
  return TRUE;
}

BOOL SwapBuffers(HDC dc) {
  if (LayerCallFails(LayerCall::SwapBuffers) || !IsLive(dc)) return FALSE;
  LayerDrawable native = GlDrawableOf(dc->window);
  if (native == LayerNoDrawable) return FALSE;
  LayerPresent(native, CurrentDeviceContext == dc);
  return TRUE;
}

void LayerPrepareNativeWindow(HWND window) {
  auto dc = DeviceContexts.find(window);
  if (dc == DeviceContexts.end() || !dc->second->visual) return;
  LayerPrepareGlWindow(window, *dc->second->visual);
}

void LayerRebindCurrentContext(HWND window) {
  if (!CurrentContext || !CurrentDeviceContext || CurrentDeviceContext->window != window) return;
  LayerBindGlContext(DrawableFor(CurrentDeviceContext, CurrentContext), *CurrentContext->toolkit);
}

void LayerDropDeviceContext(HWND window) {
  auto dc = DeviceContexts.find(window);
  if (dc == DeviceContexts.end()) return;
  if (CurrentContext && CurrentDeviceContext == dc->second.get()) {
    // The context stays current, drawing nowhere, as on Win32.
    LayerBindGlContext(LayerNoDrawable, *CurrentContext->toolkit);
    CurrentDeviceContext = nullptr;
  }
  LayerLendContext(window, nullptr);
  LayerCloseVisual(dc->second->visual);
  DeviceContexts.erase(dc);
}
