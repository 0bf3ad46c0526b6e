// The X window of an OpenGL window, made on the visual of its pixel format.
//
// Provides: LayerMakeNativeWindow. FLTK offers no public way to choose the
// visual of an Fl_Gl_Window, which picks its own from its mode when it is
// shown; its internal Fl_X::make_xid takes one, and this file alone uses it,
// so that an FLTK upgrade that changes it breaks this one call. (A plain
// Fl_Window takes the public fl_visual and fl_colormap, but the OpenGL
// window is FLTK's own GL window.) Does not provide: any other internal of
// FLTK (WindowManager.cpp sets one more, FLTK's record of the window with
// the X input focus).
#define FL_INTERNALS  // for Fl_X::make_xid
#include "platform/fltk/Fltk.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

void LayerMakeNativeWindow(Fl_Window* window, const LayerVisual& visual) {
  Fl_X::make_xid(window, const_cast<XVisualInfo*>(&visual.info), visual.colormap);
}
