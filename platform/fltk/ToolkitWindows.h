// Internal: the FLTK windows behind top-level layer windows.
//
// Provides: the window classes that turn toolkit events, resizes, expose and
// the window manager's close request into messages of their HWND. Does not
// provide: drawing of the window's contents; GL windows are drawn by the
// program through its own context, frame windows by their FLTK children.
#pragma once

#include "platform/fltk/Layer.h"

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Gl_Window.H>

// Nesting depth of toolkit event handling in the layer's windows; while it is
// above 0 a destroyed widget is deleted later, not at once.
extern int LayerEventDepth;

// The common part of both kinds of top-level window.
template <class ToolkitBase>
class LayerTopLevel : public ToolkitBase {
 public:
  // placed: at (x, y); otherwise where the window manager puts it.
  LayerTopLevel(HWND owner, bool placed, int x, int y, int w, int h, const char* title);
  int handle(int event) override;
  void resize(int x, int y, int w, int h) override;
  void hide() override;

  HWND Owner;

 private:
  bool HidingOnPurpose = false;
  void ReportState(int event);
};

// A window whose class owns its device context: an OpenGL window.
class LayerGlWindow : public LayerTopLevel<Fl_Gl_Window> {
 public:
  using LayerTopLevel::LayerTopLevel;
  // An expose asks for a paint; the program draws its frames itself, so the
  // toolkit neither makes its own context current nor swaps.
  void flush() override;
};

// Any other top-level window: a double-buffered FLTK window with children.
using LayerFrameWindow = LayerTopLevel<Fl_Double_Window>;
