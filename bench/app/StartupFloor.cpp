// The floor of the start-up figures: a minimal FLTK GL program with what
// the program shows at start, an 800 x 600 double-buffered window drawing
// the puzzle with the program's own GL calls (InitGL, ResizeGL, DrawScene)
// and a 168 x 104 panel of three buttons with the program's captions, in
// the program's order: the mesh and the stickers first, then the panel is
// shown and then the GL window, so that the GL window's first frame is
// drawn (its context made, the scene drawn and presented) before the
// panel's buttons load their font, as in the program.
// Escape on the GL window ends it.
//   startup_floor
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/Fl_Window.H>

#include "app/GLState.h"
#include "mesh/Mesh.h"
#include "puzzle/Puzzle.h"
#include "render/Render.h"

namespace {
class FloorWindow : public Fl_Gl_Window {
 public:
  FloorWindow() : Fl_Gl_Window(0, 0, 800, 600, "Floor") { mode(FL_RGB | FL_DOUBLE | FL_DEPTH); }
  void draw() override {
    if (!valid()) {
      ResizeGL(w(), h());
      InitGL();
    }
    DrawScene();
  }
};

void EndAll(Fl_Widget*, void*) {
  while (Fl::first_window()) Fl::first_window()->hide();
}
}  // namespace

int main() {
  BuildMesh();
  ResetStickers();
  Fl_Window panel(820, 0, 168, 104, "Floor panel");
  Fl_Button load(8, 8, 151, 25, "&Load Position");
  Fl_Button save(8, 40, 151, 25, "&Save Position");
  Fl_Button scramble(8, 72, 151, 25, "Sc&ramble");
  panel.end();
  panel.callback(EndAll);
  panel.show();
  FloorWindow window;
  window.callback(EndAll);
  window.show();  // FLTK draws the window shown last first
  return Fl::run();
}
