/*
 * Brings up desktop OpenGL through EGL without a window and gives drawing code a pbuffer or a
 * framebuffer object to render into. Opening goes from display to configuration to context to
 * drawable and keeps the handles in namespace-level variables that later calls read, so resizing
 * and reading pixels need a successful open first. The choice between the two kinds of drawable is
 * made while opening and steers resizes as well. Closing clears the handles, so that another open
 * starts afresh.
 */
#include "tests/support/OffscreenGL.h"

#include "app/GLState.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Also tells whether there is anything to close: CloseOffscreenGL returns at once while this is
// EGL_NO_DISPLAY.
EGLDisplay Display = EGL_NO_DISPLAY;
EGLConfig Config = nullptr;
EGLContext Context = EGL_NO_CONTEXT;
EGLSurface Surface = EGL_NO_SURFACE;
bool UseFramebuffer = false;
// Set only once a drawable has been made; ReadOffscreenPixels sizes its buffer from this and
// Height.
int Width = 0;
int Height = 0;

// The framebuffer object path, with its entry points loaded through EGL.
struct TFramebufferApi {
  PFNGLGENFRAMEBUFFERSPROC GenFramebuffers;
  PFNGLBINDFRAMEBUFFERPROC BindFramebuffer;
  PFNGLGENRENDERBUFFERSPROC GenRenderbuffers;
  PFNGLBINDRENDERBUFFERPROC BindRenderbuffer;
  PFNGLRENDERBUFFERSTORAGEPROC RenderbufferStorage;
  PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer;
  PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus;
};
TFramebufferApi Fbo{};
GLuint Framebuffer = 0;
GLuint Renderbuffers[2] = {0, 0};

template <typename T>
bool Load(T& entry, const char* name) {
  entry = reinterpret_cast<T>(eglGetProcAddress(name));
  return entry != nullptr;
}

bool LoadFramebufferApi() {
  return Load(Fbo.GenFramebuffers, "glGenFramebuffers") &&
         Load(Fbo.BindFramebuffer, "glBindFramebuffer") &&
         Load(Fbo.GenRenderbuffers, "glGenRenderbuffers") &&
         Load(Fbo.BindRenderbuffer, "glBindRenderbuffer") &&
         Load(Fbo.RenderbufferStorage, "glRenderbufferStorage") &&
         Load(Fbo.FramebufferRenderbuffer, "glFramebufferRenderbuffer") &&
         Load(Fbo.CheckFramebufferStatus, "glCheckFramebufferStatus");
}

bool Fail(std::string& error, const char* what) {
  char code[32];
  std::snprintf(code, sizeof code, " (EGL error 0x%04x)", eglGetError());
  error = std::string(what) + code;
  return false;
}

bool FramebufferWanted() {
  const char* wanted = std::getenv("VOZ_OFFSCREEN_FBO");
  return wanted != nullptr && std::strcmp(wanted, "1") == 0;
}

// The sizes are minimums, and surfaceType is a mask of required bits, so 0 also accepts a
// configuration without pbuffer support. eglChooseConfig succeeds even with no match, hence the
// test of count.
bool ChooseConfig(EGLint surfaceType) {
  const EGLint attributes[] = {EGL_SURFACE_TYPE, surfaceType, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                               EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
                               EGL_DEPTH_SIZE, 24, EGL_NONE};
  EGLint count = 0;
  return eglChooseConfig(Display, attributes, &Config, 1, &count) && count == 1;
}

// The new pbuffer is created and made current before the old one goes, so a failure leaves the
// previous drawable in place.
bool MakePbuffer(int width, int height, std::string& error) {
  const EGLint attributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  const EGLSurface surface = eglCreatePbufferSurface(Display, Config, attributes);
  if (surface == EGL_NO_SURFACE) return Fail(error, "no pbuffer");
  if (!eglMakeCurrent(Display, surface, surface, Context)) {
    eglDestroySurface(Display, surface);
    return Fail(error, "cannot make the pbuffer current");
  }
  if (Surface != EGL_NO_SURFACE) eglDestroySurface(Display, Surface);
  Surface = surface;
  return true;
}

// A resize keeps the same object names and gives the renderbuffers new storage, which loses their
// contents. The framebuffer stays bound, so later drawing and glReadPixels go to it.
bool SizeFramebuffer(int width, int height, std::string& error) {
  if (Framebuffer == 0) {
    Fbo.GenFramebuffers(1, &Framebuffer);
    Fbo.GenRenderbuffers(2, Renderbuffers);
  }
  Fbo.BindFramebuffer(GL_FRAMEBUFFER, Framebuffer);
  const GLenum formats[2] = {GL_RGBA8, GL_DEPTH_COMPONENT24};
  const GLenum attachments[2] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
  for (int i = 0; i < 2; ++i) {
    Fbo.BindRenderbuffer(GL_RENDERBUFFER, Renderbuffers[i]);
    Fbo.RenderbufferStorage(GL_RENDERBUFFER, formats[i], width, height);
    Fbo.FramebufferRenderbuffer(GL_FRAMEBUFFER, attachments[i], GL_RENDERBUFFER, Renderbuffers[i]);
  }
  if (Fbo.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the framebuffer object is incomplete";
    return false;
  }
  return true;
}

bool MakeDrawable(int width, int height, std::string& error) {
  const bool made = UseFramebuffer ? SizeFramebuffer(width, height, error)
                                   : MakePbuffer(width, height, error);
  if (!made) return false;
  Width = width;
  Height = height;
  return true;
}

bool OpenContext(std::string& error) {
  if (!eglBindAPI(EGL_OPENGL_API)) return Fail(error, "no desktop OpenGL in EGL");
  // A request for the framebuffer object skips the pbuffer search; otherwise a search without a
  // match selects the same path.
  UseFramebuffer = FramebufferWanted() || !ChooseConfig(EGL_PBUFFER_BIT);
  if (UseFramebuffer && !ChooseConfig(0)) return Fail(error, "no OpenGL configuration");
  Context = eglCreateContext(Display, Config, EGL_NO_CONTEXT, nullptr);
  if (Context == EGL_NO_CONTEXT) return Fail(error, "no OpenGL context");
  if (!UseFramebuffer) return true;
  // The GL calls in SizeFramebuffer need a current context, and on this path there is no surface
  // to bind it to.
  if (!eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, Context))
    return Fail(error, "cannot make a surfaceless context current");
  if (!LoadFramebufferApi()) {
    error = "no framebuffer object entry points";
    return false;
  }
  return true;
}

}  // namespace

bool OpenOffscreenGL(int width, int height, std::string& error) {
  Display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (Display == EGL_NO_DISPLAY) return Fail(error, "no surfaceless EGL display");
  if (!eglInitialize(Display, nullptr, nullptr)) return Fail(error, "EGL does not initialise");
  // The && keeps MakeDrawable from running without a context. On failure the close releases what
  // was created and leaves error as it was set.
  if (OpenContext(error) && MakeDrawable(width, height, error)) return true;
  CloseOffscreenGL();
  return false;
}

bool ResizeOffscreenGL(int width, int height, std::string& error) {
  return MakeDrawable(width, height, error);
}

void CloseOffscreenGL() {
  if (Display == EGL_NO_DISPLAY) return;
  // EGL defers destroying a surface or context that is still current, so both are unbound first.
  eglMakeCurrent(Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (Surface != EGL_NO_SURFACE) eglDestroySurface(Display, Surface);
  if (Context != EGL_NO_CONTEXT) eglDestroyContext(Display, Context);
  // The display is left initialised: terminating it unloads Mesa's driver,
  // whose few leaked allocations could then no longer be told apart from
  // ours by the leak checker.
  eglReleaseThread();
  Display = EGL_NO_DISPLAY;
  Surface = EGL_NO_SURFACE;
  Context = EGL_NO_CONTEXT;
  // The name died with its context; 0 makes the next SizeFramebuffer generate new ones.
  Framebuffer = 0;
}

const char* OffscreenGLKind() { return UseFramebuffer ? "framebuffer object" : "pbuffer"; }

int OffscreenWidth() { return Width; }

int OffscreenHeight() { return Height; }

std::vector<uint8_t> ReadOffscreenPixels() {
  std::vector<uint8_t> pixels(static_cast<size_t>(Width) * Height * 3);
  // Rows must be packed without gaps: at width 5 a row is 15 bytes, but the default alignment of 4
  // would step 16 and overrun the buffer when there are several rows.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// The rendering window's own set-up code, so that the offscreen frames are
// drawn exactly as the window draws them.
void ApplyWindowProjection(int width, int height) { ResizeGL(width, height); }

void ApplyWindowGLState() { InitGL(); }
