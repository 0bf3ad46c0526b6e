// Figures for one frame and one pick on the offscreen 800 x 600 context:
// DrawScene, the same GL calls issued by a bare loop from vertex data
// prepared beforehand, an empty frame (clear only), and PickFace. Every
// iteration waits for GL to finish, so the rasteriser's work is counted.
#include <benchmark/benchmark.h>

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
void BM_PickFace(benchmark::State& state) {
  for (auto _ : state) {
    PickFace(400, 300, 1);
    TurnDegreesLeft = 0;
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
  const double spinning = us.at("BM_DrawSceneSpinning");
  // Least of 7 repetitions, real time per iteration.
  std::printf("figure: render: DrawScene / bare loop\t%.3f\t<= 1.1\n", scene / bare);
  std::printf("figure: render: DrawScene spinning / bare loop\t%.3f\t\n", spinning / bare);
  std::printf("figure: render: DrawScene / empty frame\t%.3f\t\n", scene / empty);
  std::printf("figure: render: PickFace, us\t%.1f\t< 1000\n", pick);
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

  // The repetitions of the five benchmarks run interleaved, so that a slow
  // spell of the machine does not fall on one of them only.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  TRecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (reporter.Microseconds.size() == 5) PrintGoals(reporter.Microseconds);
  benchmark::Shutdown();
  CloseOffscreenGL();
  return 0;
}
