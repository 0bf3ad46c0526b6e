/*
 * Checks the mesh's rotations from the inside out: the two-coordinate turn first, then the turns
 * of one face list or its own entries, then the spin of the whole puzzle. The mesh is global
 * state, so the tests that use it start from ClearMesh or BuildMesh, and copy records by value
 * before a rotation overwrites them. Expected values are worked out in double and rounded once to
 * float, which lets several checks demand exact equality. Turning there and back is held only to a
 * rounding limit.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/mesh/MeshTestSupport.h"
#include "mesh/Mesh.h"

namespace {

TEST(RotateInPlane, TurnsUTowardsVFromTheOldValues) {
  float u = 2, v = 1;
  // Both results must come from the old pair. From (2, 1) the new u is about 1.615 and v about
  // 1.546; using the new u for v would give about 1.433.
  RotateInPlane(u, v, 0.3f);
  const double a = 0.3f;
  EXPECT_EQ(u, float(2 * std::cos(a) - 1 * std::sin(a)));
  EXPECT_EQ(v, float(2 * std::sin(a) + 1 * std::cos(a)));
}

TEST(RotateInPlane, ByZeroKeepsEveryBit) {
  // With a zero angle the plain formula can lose a sign: for (1.95, -0.0), v becomes 1.95 * 0 +
  // -0.0, which is +0.0. The value 3e-39 is below the smallest normal float, so flushing it to
  // zero would show too.
  const float values[][2] = {{1.95f, -0.0f}, {-0.0f, 0.5f}, {-0.0f, -0.5f}, {3e-39f, -7.25f}};
  for (const auto& pair : values) {
    float u = pair[0], v = pair[1];
    RotateInPlane(u, v, 0.0f);
    RotateInPlane(u, v, -0.0f);
    // The signs need their own check because -0.0 and +0.0 compare equal.
    EXPECT_EQ(std::signbit(u), std::signbit(pair[0]));
    EXPECT_EQ(std::signbit(v), std::signbit(pair[1]));
    EXPECT_EQ(u, pair[0]);
    EXPECT_EQ(v, pair[1]);
  }
}

struct TSenseCase {
  const char* Name;
  float WeightYZ, WeightXZ, WeightXY;
  TVertex From, Towards;
};

// A quarter turn by each weight carries the first axis onto the second.
const TSenseCase SenseCases[] = {
    {"xy turns +x towards +y", 0, 0, 1, {1, 0, 0}, {0, 1, 0}},
    {"xz turns +x towards +z", 0, 1, 0, {1, 0, 0}, {0, 0, 1}},
    {"xz turns +z towards -x", 0, 1, 0, {0, 0, 1}, {-1, 0, 0}},
    {"yz turns +y towards +z", 1, 0, 0, {0, 1, 0}, {0, 0, 1}},
    {"yz turns +z towards -y", 1, 0, 0, {0, 0, 1}, {0, -1, 0}},
};

TEST(RotateLayer, TurnsInTheSenseOfEachPlane) {
  for (const TSenseCase& c : SenseCases) {
    ClearMesh();
    AddTriangle(3, c.From, c.From, c.From);
    RotateLayer(3, c.WeightYZ, c.WeightXZ, c.WeightXY, float(Pi / 2));
    // float(Pi / 2) is not exactly a quarter turn, so a remainder of about 4e-8 stays on the first
    // axis and the check needs a tolerance.
    EXPECT_LT(Distance(FaceTriangles[3][0]->V3, c.Towards), 1e-7) << c.Name;
    ClearMesh();
    AddTriangle(3, c.From, c.From, c.From);
    RotateLayer(3, c.WeightYZ, c.WeightXZ, c.WeightXY, 0.1f);
    const TVertex& v = FaceTriangles[3][0]->V1;
    const double along = double(v.X) * c.Towards.X + double(v.Y) * c.Towards.Y +
                         double(v.Z) * c.Towards.Z;
    // The part along the second axis must be sin(0.1), about +0.0998; a turn in the wrong sense
    // would give -0.0998.
    EXPECT_NEAR(along, std::sin(double(0.1f)), 1e-7) << c.Name;
  }
}

TEST(RotateLayer, MovesEverySharedEntryOfTheListOnce) {
  BuildMesh();
  const TSnapshot before = TakeSnapshot();
  std::vector<TMeshTriangle> layer;
  // The list holds pointers to records that the turn changes in place, so the old coordinates have
  // to be copied out.
  for (const TMeshTriangle* entry : FaceTriangles[4]) layer.push_back(*entry);
  RotateLayer(4, 0, 0, 1, 0.25f);
  const double c = std::cos(double(0.25f)), s = std::sin(double(0.25f));
  for (size_t i = 0; i < layer.size(); ++i) {
    const TVertex& was = layer[i].V2;
    const TVertex turned{float(was.X * c - was.Y * s), float(was.X * s + was.Y * c), was.Z};
    // Turning a record twice would leave it at 0.5 instead of 0.25 radians and fail here.
    EXPECT_EQ(Distance(FaceTriangles[4][i]->V2, turned), 0) << i;
  }
  RotateLayer(4, 0, 0, 1, -0.25f);
  EXPECT_LT(LargestChange(before), 1e-6);
}

TEST(RotateFaceOwn, TurnsOnlyTheOwnEntriesOfAFullList) {
  BuildMesh();
  std::vector<TMeshTriangle> list;
  for (const TMeshTriangle* entry : FaceTriangles[9]) list.push_back(*entry);
  RotateFaceOwn(9, 0, 1, 0, 0.5f);
  // The own entries are the first 25 of the list, so entries 0 to 24 must change and those from 25
  // on must keep their bits.
  for (size_t i = 0; i < list.size(); ++i)
    EXPECT_EQ(SameBits(*FaceTriangles[9][i], list[i]), i >= 25u) << i;
}

TEST(RotateFaceOwn, TurnsAllEntriesOfAShortList) {
  ClearMesh();
  // Three entries are fewer than the 25 own ones of a full list, so the rotation has to stop at
  // the list's size.
  for (int i = 0; i < 3; ++i) AddTriangle(6, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  RotateFaceOwn(6, 0, 0, 1, float(Pi));
  for (const TMeshTriangle* entry : FaceTriangles[6]) EXPECT_LT(entry->V1.X, -0.99f);
}

TEST(Rotations, IgnoreFacesOutsideTheLists) {
  BuildMesh();
  const TSnapshot before = TakeSnapshot();
  // Valid faces are 1 to 12; these values lie just outside, below zero and far beyond, and must
  // leave the mesh exactly as it was.
  for (int face : {0, 13, -3, 1000}) {
    RotateLayer(face, 0, 0, 1, 1);
    RotateFaceOwn(face, 1, 0, 0, 1);
    TurnLayerGeometry(face, 1);
  }
  EXPECT_EQ(LargestChange(before), 0.0);
}

TEST(SpinAll, TurnsEveryRecordOnceAndBackWithinRounding) {
  BuildMesh();
  const TSnapshot before = TakeSnapshot();
  const TMeshTriangle corner = *FaceTriangles[1][1];
  SpinAll(1, 0, 0, 0.7f);
  const double c = std::cos(double(0.7f)), s = std::sin(double(0.7f));
  const TVertex& was = corner.V2;
  const TVertex turned{was.X, float(was.Y * c - was.Z * s), float(was.Y * s + was.Z * c)};
  EXPECT_EQ(Distance(FaceTriangles[1][1]->V2, turned), 0);
  SpinAll(1, 0, 0, -0.7f);
  EXPECT_LT(LargestChange(before), 1e-6);
}

struct TSpinCase {
  const char* Name;
  float WeightYZ, WeightXZ, WeightXY, Angle;
  int Times;
  double Applied;
};

// Applied is the expected sum of the angles, brought back into the range above -pi up to pi: two
// spins by 3.0 make 6.0, which wraps to about -0.283. The sums use double(0.1f) because the float
// angle differs from 0.1 by far more than the 1e-15 allowed.
const TSpinCase SpinCases[] = {
    {"about x", 1, 0, 0, 0.1f, 3, 3 * double(0.1f)},
    {"about x backwards", 1, 0, 0, -0.25f, 2, -0.5},
    {"wraps past pi", 1, 0, 0, 3.0f, 2, 6.0 - 2 * Pi},
    {"wraps past minus pi", 1, 0, 0, -2.0f, 2, -4.0 + 2 * Pi},
    {"about z is not tracked", 0, 0, 1, 0.5f, 2, 0},
    {"about y is not tracked", 0, 1, 0, 0.5f, 2, 0},
};

TEST(SpinAll, KeepsTheSpinAboutXWrapped) {
  for (const TSpinCase& c : SpinCases) {
    // Each case counts only its own spins, so it relies on the build starting AppliedSpinX from
    // zero.
    BuildMesh();
    for (int i = 0; i < c.Times; ++i) SpinAll(c.WeightYZ, c.WeightXZ, c.WeightXY, c.Angle);
    EXPECT_NEAR(AppliedSpinX, c.Applied, 1e-15) << c.Name;
    EXPECT_GT(AppliedSpinX, -Pi) << c.Name;
    EXPECT_LE(AppliedSpinX, Pi) << c.Name;
  }
}

}  // namespace
