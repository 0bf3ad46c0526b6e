// Figures for one frame and one pick on the offscreen 800 x 600 context:
// DrawScene, the same GL calls issued by a bare loop from vertex data
// prepared beforehand, an empty frame (clear only), PickFace, and a bare
// selection pass over the same primitives with the same names. Every
// iteration waits for GL to finish, so the rasteriser's work is counted.
// The figures with a goal are ratios to their bare floor of the same run,
// DrawScene's and PickFace's, on the main thread's CPU time in paired
// rounds: llvmpipe's rasteriser threads, whose time the wall clock would
// count and whose scheduling swings it, do the same work for both.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "mesh/Mesh.h"
#include "platform/GL.h"
#include "puzzle/Puzzle.h"
#include "render/Render.h"
#include "tests/support/OffscreenGL.h"

namespace {

struct TBareTriangle {
  float Colour[3];
  float Vertices[9];
};

struct TBareSegment {
  float Vertices[6];
};

// The frame's primitives in drawing order: per face its 25 triangles, then
// its outline segments; then the axes.
struct TBareFace {
  std::vector<TBareTriangle> Triangles;
  std::vector<TBareSegment> Outlines;
};
std::vector<TBareFace> BareFaces;

TBareTriangle BareTriangle(const TMeshTriangle& t, uint8_t sticker) {
  const TColour c = sticker >= 1 && sticker <= FaceCount ? FaceColours[sticker - 1]
                                                         : UnknownStickerColour;
  return {{c.Red / 255.0f, c.Green / 255.0f, c.Blue / 255.0f},
          {t.V1.X, t.V1.Y, t.V1.Z, t.V2.X, t.V2.Y, t.V2.Z, t.V3.X, t.V3.Y, t.V3.Z}};
}

void PrepareBareFrame() {
  constexpr double outlineScale = 1.005;
  for (int face = 1; face <= FaceCount; ++face) {
    TBareFace bare;
    const auto& triangles = FaceTriangles[face];
    for (int i = 0; i < OwnTriangleCount; i += 5)
      bare.Triangles.push_back(BareTriangle(*triangles[i], Stickers[StickerIndex(face, 11)]));
    for (int i = 1; i < OwnTriangleCount; ++i)
      if (i % 5 != 0)
        bare.Triangles.push_back(
            BareTriangle(*triangles[i], Stickers[StickerIndex(face, StickerOfTriangle[i])]));
    for (size_t i = 22; i < triangles.size(); ++i) {
      const TVertex& a = triangles[i]->V1;
      const TVertex& b = triangles[i]->V2;
      bare.Outlines.push_back({{float(a.X * outlineScale), float(a.Y * outlineScale),
                                float(a.Z * outlineScale), float(b.X * outlineScale),
                                float(b.Y * outlineScale), float(b.Z * outlineScale)}});
    }
    BareFaces.push_back(bare);
  }
}

void DrawBareFrame() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  gluLookAt(0, 0, -18, 0, 0, 0, 1, 0, 0);
  glRotatef(0.0f, 1, 0, 0);
  glRotatef(0.0f, 0, 1, 0);
  glScaled(1.0, 1.0, 1.0);
  for (const TBareFace& face : BareFaces) {
    for (const TBareTriangle& t : face.Triangles) {
      glColor3f(t.Colour[0], t.Colour[1], t.Colour[2]);
      glBegin(GL_TRIANGLES);
      glVertex3f(t.Vertices[0], t.Vertices[1], t.Vertices[2]);
      glVertex3f(t.Vertices[3], t.Vertices[4], t.Vertices[5]);
      glVertex3f(t.Vertices[6], t.Vertices[7], t.Vertices[8]);
      glEnd();
    }
    for (const TBareSegment& s : face.Outlines) {
      glColor3f(0, 0, 0);
      glBegin(GL_LINE_STRIP);
      glVertex3f(s.Vertices[0], s.Vertices[1], s.Vertices[2]);
      glVertex3f(s.Vertices[3], s.Vertices[4], s.Vertices[5]);
      glEnd();
    }
  }
  glColor3f(1, 1, 1);
  glBegin(GL_LINES);
  glVertex3f(-7, 0, 0);
  glVertex3f(7, 0, 0);
  glVertex3f(0, -7, 0);
  glVertex3f(0, 7, 0);
  glVertex3f(0, 0, -7);
  glVertex3f(0, 0, 7);
  glEnd();
  glFlush();
}

// The selection pass PickFace makes for a press at the centre, from the
// prepared vertex data: the pick region, each centre under its face's name
// and each ring triangle under the ring name, the outlines, and the hits
// read back.
GLuint BareSelectionBuffer[2300];
void BareSelectionPass() {
  glRenderMode(GL_RENDER);
  glSelectBuffer(2300, BareSelectionBuffer);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  glRenderMode(GL_SELECT);
  glInitNames();
  glPushName(0);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluPickMatrix(400.0, 299.0, 1.0, 1.0, viewport);
  gluPerspective(45.0, 800.0 / 600.0, 0.1, 100.0);
  glMatrixMode(GL_MODELVIEW);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glLoadIdentity();
  gluLookAt(0, 0, -18, 0, 0, 0, 1, 0, 0);
  glEnableClientState(GL_VERTEX_ARRAY);
  GLuint face = 1;
  for (const TBareFace& bare : BareFaces) {
    glLoadName(face++);
    for (size_t i = 0; i < bare.Triangles.size(); ++i) {
      if (i >= 5) glLoadName(RingPickName);
      glColor3fv(bare.Triangles[i].Colour);
      glVertexPointer(3, GL_FLOAT, 0, bare.Triangles[i].Vertices);
      glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    for (const TBareSegment& segment : bare.Outlines) {
      glColor3f(0, 0, 0);
      glVertexPointer(3, GL_FLOAT, 0, segment.Vertices);
      glDrawArrays(GL_LINE_STRIP, 0, 2);
    }
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glFlush();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  benchmark::DoNotOptimize(glRenderMode(GL_RENDER));
  glMatrixMode(GL_MODELVIEW);
}

void BM_DrawScene(benchmark::State& state) {
  SpinStep = 0.0f;
  for (auto _ : state) {
    DrawScene();
    glFinish();
  }
}

void BM_DrawSceneSpinning(benchmark::State& state) {
  SpinStep = 0.01f;
  for (auto _ : state) {
    DrawScene();
    glFinish();
  }
  SpinStep = 0.0f;
}

void BM_BareLoop(benchmark::State& state) {
  for (auto _ : state) {
    DrawBareFrame();
    glFinish();
  }
}

void BM_EmptyFrame(benchmark::State& state) {
  for (auto _ : state) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFlush();
    glFinish();
  }
}

// A press on face 7's centre, which hits and starts a turn; the turn is
// dropped again so that every pick finds the puzzle idle.
void PickAtTheCentre() {
  PickFace(400, 300, 1);
  TurnDegreesLeft = 0;
}

void BM_PickFace(benchmark::State& state) {
  for (auto _ : state) {
    PickAtTheCentre();
    glFinish();
  }
}

void BM_BareSelection(benchmark::State& state) {
  for (auto _ : state) {
    BareSelectionPass();
    glFinish();
  }
}

// The least of several repetitions: the other work on the machine only ever
// adds time, so the minimum is the steadiest figure to compare.
double Least(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

void Configure(benchmark::internal::Benchmark* b) {
  b->UseRealTime()
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(7)
      ->ComputeStatistics("min", Least)
      ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_DrawScene)->Apply(Configure);
BENCHMARK(BM_DrawSceneSpinning)->Apply(Configure);
BENCHMARK(BM_BareLoop)->Apply(Configure);
BENCHMARK(BM_EmptyFrame)->Apply(Configure);
BENCHMARK(BM_PickFace)->Apply(Configure);
BENCHMARK(BM_BareSelection)->Apply(Configure);

double MainThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The main thread's CPU time for a number of frames, each waited for.
template <class Frame>
double MainThreadCpu(Frame frame, int frames) {
  glFinish();
  const double start = MainThreadSeconds();
  for (int i = 0; i < frames; ++i) {
    frame();
    glFinish();
  }
  return MainThreadSeconds() - start;
}

// The main thread's CPU time of one call over its floor's, each round one
// batch of either back to back (in turns first), so that both meet the same
// spell of the machine; the median of the rounds' ratios.
constexpr int PairedRounds = 21;
template <class Measured, class Floor>
double PairedRatio(Measured measured, Floor floor) {
  constexpr int batch = 40;
  std::vector<double> ratios;
  for (int round = 0; round < PairedRounds; ++round) {
    double over = 0, under = 0;
    if (round % 2 == 0) {
      over = MainThreadCpu(measured, batch);
      under = MainThreadCpu(floor, batch);
    } else {
      under = MainThreadCpu(floor, batch);
      over = MainThreadCpu(measured, batch);
    }
    ratios.push_back(over / under);
  }
  std::nth_element(ratios.begin(), ratios.begin() + PairedRounds / 2, ratios.end());
  return ratios[PairedRounds / 2];
}

// Keeps each benchmark's least real time per iteration, in microseconds.
class TRecordingReporter : public benchmark::ConsoleReporter {
 public:
  TRecordingReporter() : ConsoleReporter(OO_None) {}

  std::map<std::string, double> Microseconds;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
        Microseconds[run.run_name.function_name] =
            run.GetAdjustedRealTime() * 1e6 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
};

void PrintGoals(const std::map<std::string, double>& us) {
  const double scene = us.at("BM_DrawScene"), bare = us.at("BM_BareLoop");
  const double empty = us.at("BM_EmptyFrame"), pick = us.at("BM_PickFace");
  const double spinning = us.at("BM_DrawSceneSpinning"), selection = us.at("BM_BareSelection");
  SpinStep = 0.0f;
  // The main thread's CPU time, median of paired rounds.
  std::printf("figure: render: DrawScene / bare loop, main thread CPU\t%.3f\t<= 1.1\n",
              PairedRatio(DrawScene, DrawBareFrame));
  std::printf("figure: render: PickFace / bare selection pass, main thread CPU\t%.3f\t<= 1.1\n",
              PairedRatio(PickAtTheCentre, BareSelectionPass));
  // Least of 7 repetitions, real time per iteration.
  std::printf("figure: render: DrawScene / bare loop, wall time\t%.3f\t\n", scene / bare);
  std::printf("figure: render: DrawScene spinning / bare loop\t%.3f\t\n", spinning / bare);
  std::printf("figure: render: DrawScene / empty frame\t%.3f\t\n", scene / empty);
  std::printf("figure: render: PickFace, us\t%.1f\t\n", pick);
  std::printf("figure: render: bare selection pass, us\t%.1f\t\n", selection);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  if (!OpenOffscreenGL(800, 600, error)) {
    std::fprintf(stderr, "no offscreen OpenGL context: %s\n", error.c_str());
    return 1;
  }
  ApplyWindowProjection(800, 600);
  ApplyWindowGLState();
  BuildMesh();
  ResetStickers();
  PrepareBareFrame();
  std::printf("offscreen context: %s, %s\n", OffscreenGLKind(),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  // The repetitions of the six benchmarks run interleaved, so that a slow
  // spell of the machine does not fall on one of them only.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  TRecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.Microseconds.size() == 6) PrintGoals(reporter.Microseconds);
  benchmark::Shutdown();
  CloseOffscreenGL();
  return 0;
}
