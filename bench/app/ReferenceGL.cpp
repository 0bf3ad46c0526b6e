// A minimal FLTK GL program for the loop figures: one 800 x 600 double-
// buffered window that draws the puzzle with the program's own GL calls
// (InitGL, ResizeGL, DrawScene), spinning by a step per frame, at a rate of
// its own: only on expose (0), a timer at the given rate, or as fast as
// frames go ("max"); at the given place on the screen.
//   reference_gl rate|0|max [spin-step [width height [x y]]]
#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/gl.h>

#include <cstdlib>
#include <cstring>

#include "app/GLState.h"
#include "mesh/Mesh.h"
#include "puzzle/Puzzle.h"
#include "render/Render.h"

namespace {
double Rate = 0;
bool AsFastAsFramesGo = false;

class ReferenceWindow : public Fl_Gl_Window {
 public:
  ReferenceWindow(int x, int y, int w, int h) : Fl_Gl_Window(x, y, w, h, "Reference") {
    mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
  }
  void draw() override {
    if (!valid()) {
      ResizeGL(w(), h());
      InitGL();
    }
    DrawScene();
  }
};

ReferenceWindow* Window = nullptr;

void NextFrame(void*) {
  Window->redraw();
  Fl::repeat_timeout(1.0 / Rate, NextFrame);
}

void NextFrameAtOnce(void*) { Window->redraw(); }
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  AsFastAsFramesGo = std::strcmp(argv[1], "max") == 0;
  Rate = AsFastAsFramesGo ? 0 : std::atof(argv[1]);
  SpinStep = argc > 2 ? static_cast<float>(std::atof(argv[2])) : 0.0f;
  int width = argc > 4 ? std::atoi(argv[3]) : 800, height = argc > 4 ? std::atoi(argv[4]) : 600;
  int x = argc > 6 ? std::atoi(argv[5]) : 0, y = argc > 6 ? std::atoi(argv[6]) : 0;
  BuildMesh();
  ResetStickers();
  Window = new ReferenceWindow(x, y, width, height);
  Window->show();
  if (AsFastAsFramesGo) Fl::add_idle(NextFrameAtOnce);
  if (Rate > 0) Fl::add_timeout(1.0 / Rate, NextFrame);
  return Fl::run();
}
