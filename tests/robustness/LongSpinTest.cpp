// An unattended day at 60 frames a second: 4,000,000 frames of the spin keep
// every vertex at its distance from the origin, to within what rounding to
// single precision after every frame allows. A model of the same arithmetic,
// one coordinate pair turned the same way, shows what that is.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>

#include "Figures.h"
#include "Invariants.h"
#include "mesh/Mesh.h"

namespace {

constexpr long SpinFrames = 4000000;
constexpr long FramesPerCheck = 4000;
constexpr float SpinStep = 0.1f;

struct TPair {
  float U, V;
};

// The pair turned frames times by SpinStep as the mesh turns it: cosine and
// sine of the single angle in double, both results rounded to single.
// Returns the largest relative change of its length on the way.
double ModelDrift(TPair& pair, long frames) {
  const double c = std::cos(double(SpinStep)), s = std::sin(double(SpinStep));
  const double length = std::hypot(double(pair.U), double(pair.V));
  double largest = 0;
  for (long frame = 0; frame < frames; ++frame) {
    const double u = pair.U, v = pair.V;
    pair.U = float(u * c - v * s);
    pair.V = float(u * s + v * c);
    largest = std::max(largest, std::fabs(std::hypot(double(pair.U), double(pair.V)) - length) / length);
  }
  return largest;
}

TEST(LongSpin, KeepsEveryVertexAtItsDistanceFromTheOrigin) {
  BuildMesh();
  const std::vector<double> built = VertexRadii();
  // Face 1's centre lies on the z axis, so the spin about x turns only its
  // (y, z) pair: the model's pair.
  const TVertex& centre = FaceTriangles[1][0]->V1;
  ASSERT_EQ(centre.X, 0.0f);
  TPair model{centre.Y, centre.Z};

  const auto start = std::chrono::steady_clock::now();
  double largest = 0;
  for (long frame = 1; frame <= SpinFrames; ++frame) {
    SpinAll(1, 0, 0, SpinStep);
    if (frame % FramesPerCheck == 0) largest = std::max(largest, LargestRadiusChange(built));
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double modelDrift = ModelDrift(model, SpinFrames);

  const std::string took = std::to_string(seconds).substr(0, 4) + " s";
  RecordFigure("long spin: frames of SpinAll(1, 0, 0, 0.1) in " + took, std::to_string(SpinFrames), "");
  RecordFigure("long spin: largest relative radius change", Scientific(largest), "< 2e-4");
  RecordFigure("long spin: model pair, largest relative change", Scientific(modelDrift), "< 1.4e-4");
  EXPECT_LT(largest, 2e-4);
  EXPECT_LT(modelDrift, 1.4e-4);
  // The mesh does exactly the model's arithmetic.
  EXPECT_EQ(centre.Y, model.U);
  EXPECT_EQ(centre.Z, model.V);
  EXPECT_LT(SolidCornerSpread(), 0.03);
}

}  // namespace
