// Device contexts, pixel formats and OpenGL contexts over GLX.
//
// Provides: GetDC, ReleaseDC (a window's device context is its own and stays
// valid until the window is destroyed, as with CS_OWNDC; the screen's, of
// GetDC(nullptr), for as long as the program runs), GetDeviceCaps (the
// screen's resolution, LOGPIXELSX and LOGPIXELSY, from any of them), ChoosePixelFormat
// (a format index is a GLX visual id), SetPixelFormat (once per device
// context), wglCreateContext, wglMakeCurrent, wglDeleteContext, SwapBuffers,
// and the GL side of a window's life (Layer.h). A context can be current before its window is
// shown: it is bound to a small unmapped stand-in window of the same visual
// and handed to the window when it is shown. Does not provide: GDI drawing,
// shared contexts, DescribePixelFormat, or contexts on other threads.
#include "platform/core/Core.h"
#include "platform/fltk/Toolkit.h"

#include <FL/x.H>
#include <GL/glx.h>

#include <map>
#include <memory>
#include <set>

struct LayerDeviceContext {
  HWND window = nullptr;
  XVisualInfo visual{};
  bool formatSet = false;
  Colormap colormap = 0;
};

struct LayerGLContext {
  GLXContext glx = nullptr;
  XVisualInfo visual{};
  Colormap colormap = 0;
  Window standIn = 0;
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

// The X window of a shown OpenGL window (its class has CS_OWNDC), or 0.
Window GlDrawableOf(HWND window) {
  LayerWindow* record = LayerFindWindow(window);
  bool gl = record && record->IsTopLevel() && (record->classStyle & CS_OWNDC);
  return gl ? LayerNativeWindow(window) : 0;
}

// The X drawable a context is bound to for a device context: the window
// while it is shown, else the context's stand-in.
GLXDrawable DrawableFor(HDC dc, HGLRC context) {
  Window native = dc ? GlDrawableOf(dc->window) : 0;
  return native ? native : context->standIn;
}

// Minimums for glXChooseVisual from a pixel format request. Win32 picks the
// closest format; GLX picks the best one that meets every minimum, so the
// sizes asked for are at most what a common visual has.
std::vector<int> VisualRequest(const PIXELFORMATDESCRIPTOR& request) {
  std::vector<int> attributes{GLX_RGBA};
  if (request.dwFlags & PFD_DOUBLEBUFFER) attributes.push_back(GLX_DOUBLEBUFFER);
  int channel = request.cColorBits >= 24 ? 8 : 1;
  for (int attribute : {GLX_RED_SIZE, GLX_GREEN_SIZE, GLX_BLUE_SIZE})
    attributes.insert(attributes.end(), {attribute, channel});
  if (request.cAlphaBits) attributes.insert(attributes.end(), {GLX_ALPHA_SIZE, 1});
  if (request.cDepthBits) attributes.insert(attributes.end(), {GLX_DEPTH_SIZE, request.cDepthBits});
  if (request.cStencilBits)
    attributes.insert(attributes.end(), {GLX_STENCIL_SIZE, request.cStencilBits});
  attributes.push_back(None);
  return attributes;
}

bool SupportsGL(Display* display, XVisualInfo& visual) {
  int usesGL = 0;
  return glXGetConfig(display, &visual, GLX_USE_GL, &usesGL) == 0 && usesGL;
}

Colormap ColormapFor(const XVisualInfo& visual) {
  return XCreateColormap(fl_display, RootWindow(fl_display, visual.screen), visual.visual,
                         AllocNone);
}

Window NewStandIn(const XVisualInfo& visual, Colormap colormap) {
  XSetWindowAttributes attributes{};
  attributes.colormap = colormap;
  attributes.border_pixel = 0;
  return XCreateWindow(fl_display, RootWindow(fl_display, visual.screen), 0, 0, 1, 1, 0,
                       visual.depth, InputOutput, visual.visual, CWColormap | CWBorderPixel,
                       &attributes);
}

void ReleaseCurrent() {
  if (CurrentContext) glXMakeCurrent(fl_display, None, nullptr);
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
  std::vector<int> attributes = VisualRequest(*request);
  XVisualInfo* visual = glXChooseVisual(fl_display, fl_screen, attributes.data());
  if (!visual) return 0;
  int format = static_cast<int>(visual->visualid);
  XFree(visual);
  return format;
}

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
  // The screen's device context takes no pixel format.
  if (LayerCallFails(LayerCall::SetPixelFormat) || !IsLive(dc) || !dc->window || format <= 0)
    return FALSE;
  if (dc->formatSet) return static_cast<int>(dc->visual.visualid) == format;
  XVisualInfo pattern{};
  pattern.visualid = static_cast<VisualID>(format);
  int count = 0;
  XVisualInfo* visual = XGetVisualInfo(fl_display, VisualIDMask, &pattern, &count);
  if (!visual) return FALSE;
  bool usable = count > 0 && SupportsGL(fl_display, *visual);
  if (usable) {
    dc->visual = *visual;
    dc->formatSet = true;
    dc->colormap = ColormapFor(dc->visual);
  }
  XFree(visual);
  return usable;
}

HGLRC wglCreateContext(HDC dc) {
  if (LayerCallFails(LayerCall::wglCreateContext) || !IsLive(dc) || !dc->formatSet) return nullptr;
  GLXContext glx = glXCreateContext(fl_display, &dc->visual, nullptr, True);
  if (!glx) return nullptr;
  HGLRC context = new LayerGLContext{glx, dc->visual, ColormapFor(dc->visual), 0};
  context->standIn = NewStandIn(context->visual, context->colormap);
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
      !dc->formatSet || dc->visual.visualid != context->visual.visualid)
    return FALSE;
  if (!glXMakeCurrent(fl_display, DrawableFor(dc, context), context->glx)) return FALSE;
  CurrentDeviceContext = dc;
  CurrentContext = context;
  return TRUE;
}

BOOL wglDeleteContext(HGLRC context) {
  if (LayerCallFails(LayerCall::wglDeleteContext) || !LiveContexts.count(context)) return FALSE;
  if (CurrentContext == context) ReleaseCurrent();
  glXDestroyContext(fl_display, context->glx);
  XDestroyWindow(fl_display, context->standIn);
  XFreeColormap(fl_display, context->colormap);
  LiveContexts.erase(context);
  delete context;
  return TRUE;
}

BOOL SwapBuffers(HDC dc) {
  if (LayerCallFails(LayerCall::SwapBuffers) || !IsLive(dc)) return FALSE;
  Window native = GlDrawableOf(dc->window);
  if (!native) return FALSE;
  LayerPresent(native, CurrentDeviceContext == dc);
  return TRUE;
}

void LayerPrepareNativeWindow(HWND window) {
  auto dc = DeviceContexts.find(window);
  if (dc == DeviceContexts.end() || !dc->second->formatSet) return;
  LayerSetWindowVisual(window, dc->second->visual, dc->second->colormap);
}

void LayerRebindCurrentContext(HWND window) {
  if (!CurrentContext || !CurrentDeviceContext || CurrentDeviceContext->window != window) return;
  glXMakeCurrent(fl_display, DrawableFor(CurrentDeviceContext, CurrentContext),
                 CurrentContext->glx);
}

void LayerDropDeviceContext(HWND window) {
  auto dc = DeviceContexts.find(window);
  if (dc == DeviceContexts.end()) return;
  if (CurrentContext && CurrentDeviceContext == dc->second.get()) {
    // The context stays current, drawing nowhere, as on Win32.
    glXMakeCurrent(fl_display, CurrentContext->standIn, CurrentContext->glx);
    CurrentDeviceContext = nullptr;
  }
  if (dc->second->colormap) XFreeColormap(fl_display, dc->second->colormap);
  DeviceContexts.erase(dc);
}
