// An OpenGL context that needs no display server, for tests and benchmarks
// of the drawing code: Mesa's EGL on its surfaceless platform, desktop
// OpenGL (compatibility profile, so immediate and selection mode work), and
// a drawable of a given size. The drawable is an EGL pbuffer; where the
// platform offers no pbuffer configuration, or VOZ_OFFSCREEN_FBO=1 asks for
// it, it is a framebuffer object with colour and depth renderbuffers.
//
// It does not make a window, swap buffers or share contexts; one context per
// process, current on the calling thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Creates the context with a width x height drawable and makes it current.
// On failure returns false and says why in error.
bool OpenOffscreenGL(int width, int height, std::string& error);

// Replaces the drawable by one of the new size; the context and its state
// stay. This is what a window resize does to the client area.
bool ResizeOffscreenGL(int width, int height, std::string& error);

void CloseOffscreenGL();

// "pbuffer" or "framebuffer object".
const char* OffscreenGLKind();

int OffscreenWidth();
int OffscreenHeight();

// Every pixel of the drawable as RGB bytes, rows from the bottom up, as
// glReadPixels gives them.
std::vector<uint8_t> ReadOffscreenPixels();

// The state that the rendering window sets up, by its own ResizeGL and
// InitGL: its viewport and projection for a width x height area (45 degrees,
// near 1, far 100, model-view identity), and its fixed GL state (black clear
// colour, depth test with GL_LESS, clear depth 1, smooth shading).
void ApplyWindowProjection(int width, int height);
void ApplyWindowGLState();
