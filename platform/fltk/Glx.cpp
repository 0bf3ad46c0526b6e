// OpenGL over GLX, for the device contexts and GL contexts of the core
// (platform/core/Wgl.cpp).
//
// Provides: LayerChooseVisual, LayerOpenVisual, LayerCloseVisual,
// LayerOpenGlContext, LayerCloseGlContext, LayerBindGlContext,
// LayerUnbindGlContext. A pixel format is a GLX visual, its index the
// visual's id; the visual and the context records the core holds are made
// and freed here. Does not provide: any choice of which context is current
// where (the core's), shared contexts, or GLX 1.3 frame buffer configs.
#include "platform/fltk/Fltk.h"

#include <FL/x.H>

#include <vector>

namespace {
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

bool SupportsGL(XVisualInfo& visual) {
  int usesGL = 0;
  return glXGetConfig(fl_display, &visual, GLX_USE_GL, &usesGL) == 0 && usesGL;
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

// Frees a visual's colormap.
void Close(LayerVisual& visual) {
  if (visual.colormap) XFreeColormap(fl_display, visual.colormap);
  visual.colormap = 0;
}
}  // namespace

int LayerChooseVisual(const PIXELFORMATDESCRIPTOR& request) {
  std::vector<int> attributes = VisualRequest(request);
  XVisualInfo* visual = glXChooseVisual(fl_display, fl_screen, attributes.data());
  if (!visual) return 0;
  int format = static_cast<int>(visual->visualid);
  XFree(visual);
  return format;
}

LayerVisual* LayerOpenVisual(int format) {
  XVisualInfo pattern{};
  pattern.visualid = static_cast<VisualID>(format);
  int count = 0;
  XVisualInfo* visual = XGetVisualInfo(fl_display, VisualIDMask, &pattern, &count);
  if (!visual) return nullptr;
  LayerVisual* opened = nullptr;
  if (count > 0 && SupportsGL(*visual)) opened = new LayerVisual{*visual, ColormapFor(*visual)};
  XFree(visual);
  return opened;
}

void LayerCloseVisual(LayerVisual* visual) {
  if (!visual) return;
  Close(*visual);
  delete visual;
}

LayerGlxContext* LayerOpenGlContext(const LayerVisual& visual) {
  XVisualInfo info = visual.info;
  GLXContext glx = glXCreateContext(fl_display, &info, nullptr, True);
  if (!glx) return nullptr;
  auto* context = new LayerGlxContext{glx, {info, ColormapFor(info)}, 0};
  context->standIn = NewStandIn(info, context->visual.colormap);
  return context;
}

void LayerCloseGlContext(LayerGlxContext* context) {
  glXDestroyContext(fl_display, context->glx);
  XDestroyWindow(fl_display, context->standIn);
  Close(context->visual);
  delete context;
}

bool LayerBindGlContext(LayerDrawable drawable, const LayerGlxContext& context) {
  Window target = drawable == LayerNoDrawable ? context.standIn : static_cast<Window>(drawable);
  return glXMakeCurrent(fl_display, target, context.glx);
}

void LayerUnbindGlContext() { glXMakeCurrent(fl_display, None, nullptr); }
