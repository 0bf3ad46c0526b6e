// A layer turned while the puzzle spins must stay in the solid: it turns
// about its face's axis as the spin has carried it.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/mesh/MeshTestSupport.h"
#include "mesh/Mesh.h"

namespace {

constexpr float Spin = 0.1f;

// One frame: the spin, then a step of the turn, and on the twelfth step the
// layer back to its home geometry.
void Frame(int face, float sense, int step) {
  SpinAll(1, 0, 0, Spin);
  TurnLayerGeometry(face, sense);
  if (step == 12) TurnLayerGeometry(face, -12 * sense);
}

struct TTurnCase {
  int Face;
  float Sense;
};

const TTurnCase TurnCases[] = {{1, 1}, {2, 1}, {7, 1}, {9, 1}, {2, -1}, {9, -1}, {12, -1}};

TEST(SpinningTurn, LeavesEveryVertexWhereTheSpinAlonePutsIt) {
  for (const TTurnCase& c : TurnCases) {
    BuildMesh();
    for (int frame = 1; frame <= 12; ++frame) SpinAll(1, 0, 0, Spin);
    const TSnapshot spunOnly = TakeSnapshot();
    BuildMesh();
    for (int step = 1; step <= 12; ++step) Frame(c.Face, c.Sense, step);
    EXPECT_LT(LargestChange(spunOnly), 1e-5) << "face " << c.Face << " sense " << c.Sense;
  }
}

TEST(SpinningTurn, AfterTheSpinStoppedStillReturnsTheLayerHome) {
  BuildMesh();
  for (int frame = 0; frame < 7; ++frame) SpinAll(1, 0, 0, Spin);
  const TSnapshot spun = TakeSnapshot();
  for (int step = 1; step <= 12; ++step) TurnLayerGeometry(4, 1);
  TurnLayerGeometry(4, -12);
  EXPECT_LT(LargestChange(spun), 1e-5);
}

// The outward home axes, as azimuth in degrees; elevation is the complement
// of the tilt, upwards for faces 1..6 and downwards for 7..12.
const double AxisAzimuth[13] = {0, 0, 108, 36, -36, -108, 180, 0, 144, 72, 0, -72, -144};

TDirection HomeAxis(int face) {
  const double elevation = 90 - double(FaceTilt) * 180 / Pi;
  if (face == 1) return {0, 0, 1};
  if (face == 7) return {0, 0, -1};
  return Direction(AxisAzimuth[face], face <= 6 ? elevation : -elevation);
}

TEST(SpinningTurn, KeepsTheFaceCentreOnTheSpunAxis) {
  for (const TTurnCase& c : TurnCases) {
    BuildMesh();
    const TVertex& centre = FaceTriangles[c.Face][0]->V1;
    const double homeOffset = OffAxis(centre, HomeAxis(c.Face));
    EXPECT_LT(homeOffset, 0.006) << c.Face;
    for (int step = 1; step <= 12; ++step) {
      Frame(c.Face, c.Sense, step);
      const TDirection axis = TurnedAboutX(HomeAxis(c.Face), step * double(Spin));
      EXPECT_NEAR(OffAxis(centre, axis), homeOffset, 1e-5) << "face " << c.Face << " step " << step;
    }
  }
}

// A pass of RotateLayer: the three plane weights and the angle.
struct TPass {
  float WeightYZ, WeightXZ, WeightXY, Angle;
};

// Without a spin the turn is exactly the turn about the home axis: the home
// axis onto z, the turn by t about z between two half sectors, and back.
TEST(SpinningTurn, WithoutSpinMatchesTheTurnAboutTheHomeAxisBitForBit) {
  for (int face : {2, 8}) {
    BuildMesh();
    const float t = float(double(face <= 6 ? 1 : -1) * 6 * Pi / 180);
    const float p = PreTurn[face];
    const TPass passes[] = {{0, 0, 1, p},
                            {0, 1, 0, -FaceTilt},
                            {0, 0, 1, HalfSectorStep},
                            {0, 0, 1, t},
                            {0, 0, 1, -HalfSectorStep},
                            {0, 1, 0, FaceTilt},
                            {0, 0, 1, -p}};
    for (const TPass& pass : passes)
      RotateLayer(face, pass.WeightYZ, pass.WeightXZ, pass.WeightXY, pass.Angle);
    const TSnapshot byHand = TakeSnapshot();
    BuildMesh();
    TurnLayerGeometry(face, 1);
    const std::vector<TMeshTriangle*> records = AllRecords();
    for (size_t r = 0; r < records.size(); ++r) EXPECT_TRUE(SameBits(*records[r], byHand[r])) << r;
  }
}

}  // namespace
