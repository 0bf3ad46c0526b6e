/*
 * Checks the geometry that the mesh build leaves in FaceTriangles: list sizes, shared records,
 * positions, colours and winding. Some tests run BuildFirstFace alone and see face 1 before it is
 * spun, while others run the whole BuildMesh and see all twelve faces in place. The mesh is global
 * state, so each test begins with ClearMesh or BuildMesh and does not depend on what ran before
 * it. Most positions are compared within a tolerance, but the points of face 1 are also compared
 * bit for bit, which ties the build to its order of roundings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ios>
#include <iterator>
#include <set>

#include "tests/mesh/MeshTestSupport.h"
#include "mesh/Mesh.h"
#include "puzzle/Puzzle.h"

namespace {

// Each coordinate within half a unit of the last digit given.
void ExpectVertex(const TVertex& v, double x, double y, double z, double halfUnit) {
  // For example, -0.645767 with a half unit of 5e-7 accepts -0.6457675 to -0.6457665.
  EXPECT_NEAR(v.X, x, halfUnit);
  EXPECT_NEAR(v.Y, y, halfUnit);
  EXPECT_NEAR(v.Z, z, halfUnit);
}

double AzimuthDegrees(const TVertex& v) { return std::atan2(double(v.Y), double(v.X)) * 180 / Pi; }

TEST(BuildMesh, GivesTwelveListsOf55EntriesOver300DistinctRecords) {
  BuildMesh();
  // The lists hold 12 * 55 = 660 pointers but only 12 * 25 = 300 records, as a layer refers to the
  // neighbours' own triangles instead of copying them. The set removes the repeats.
  std::set<const TMeshTriangle*> records;
  for (int face = 1; face <= 12; ++face) {
    EXPECT_EQ(FaceTriangles[face].size(), 55u) << face;
    records.insert(FaceTriangles[face].begin(), FaceTriangles[face].end());
  }
  EXPECT_TRUE(FaceTriangles[0].empty());
  EXPECT_EQ(records.size(), 300u);
  const std::vector<TMeshTriangle*> own = AllRecords();
  EXPECT_EQ(std::set<TMeshTriangle*>(own.begin(), own.end()).size(), 300u);
}

TEST(BuildMesh, StartsAfreshOnEveryCallWithTheSameRecords) {
  BuildMesh();
  const TSnapshot first = TakeSnapshot();
  const std::vector<TMeshTriangle*> records = AllRecords();
  // The spin and the turn move vertices and change the applied spin, so the rebuild has something
  // to undo.
  SpinAll(1, 0, 0, 0.5f);
  TurnLayerGeometry(3, 5);
  BuildMesh();
  // These are addresses: pointers to records taken before a rebuild must still point to the same
  // triangles after it. The zero change below is meant exactly, without tolerance.
  EXPECT_EQ(AllRecords(), records);
  EXPECT_EQ(LargestChange(first), 0.0);
  EXPECT_EQ(AppliedSpinX, 0.0);
}

TEST(BuildFirstFace, GivesFace1BeforeAnySpin) {
  ClearMesh();
  BuildFirstFace();
  // Only the own triangles are there, 25 and not 55, because no layer has been collected yet.
  ASSERT_EQ(FaceTriangles[1].size(), 25u);
  const TMeshTriangle& centre = *FaceTriangles[1][0];
  ExpectVertex(centre.V1, 0, 0, 2.568, 5e-7);
  ExpectVertex(centre.V2, 0.679, 0, 2.568, 5e-7);
  // This is V2 turned 72 degrees clockwise about z: 0.679 * cos 72 = 0.209823 and -0.679 * sin 72
  // = -0.645767.
  ExpectVertex(centre.V3, 0.209823, -0.645767, 2.568, 5e-7);
  const TMeshTriangle& outerCorner = *FaceTriangles[1][1];
  // V1 and V3 lie a third of the way along the rim from the corner at (1.95, 0). The next corner
  // is at (0.602583, 1.854561), so V3 has x = 1.95 - 1.347417 / 3 = 1.500861 and y = 1.854561 / 3
  // = 0.618187.
  ExpectVertex(outerCorner.V1, 1.500861, -0.618187, 2.568, 5e-7);
  ExpectVertex(outerCorner.V2, 1.95, 0, 2.568, 5e-7);
  ExpectVertex(outerCorner.V3, 1.500861, 0.618187, 2.568, 5e-7);
  ExpectVertex(FaceTriangles[1][2]->V2, 1.051722, 0, 2.568, 5e-7);
}

TEST(BuildFirstFace, JoinsEachEdgeStickerToTheNextSectorsCorner) {
  ClearMesh();
  BuildFirstFace();
  for (int sector = 0; sector < 5; ++sector) {
    const TMeshTriangle& innerEdge = *FaceTriangles[1][5 * sector + 4];
    // Each sector has five entries, and this is the third of the next sector. Sector 0 pairs
    // entries 4 and 7; sector 4 pairs 24 with 27 % 25 = 2, back in sector 0.
    const TMeshTriangle& nextInnerCorner = *FaceTriangles[1][(5 * sector + 7) % 25];
    EXPECT_LT(Distance(innerEdge.V1, nextInnerCorner.V2), 1e-6) << sector;
    EXPECT_NEAR(Distance(nextInnerCorner.V2, {0, 0, FaceHeight}), 1.05172, 5e-6) << sector;
  }
}

// Points of face 1 worked out apart from the program, step by step in double
// with a rounding to single wherever the construction stores: the rim and
// centre corners, the thirds Q, R, S (from the stored rim corners), the
// midpoints of D and E, and D and E themselves. A build that keeps any of
// these in double gives other bits.
struct TExactPoint {
  const char* Name;
  // Vertex counts from 0, so entry 2, vertex 1 is the V2 that lies at 1.051722 on the x axis.
  int Entry, Vertex;
  float X, Y;
};

// Hexadecimal literals give the singles exactly. Tiny values such as -0x1p-53f are what rounding
// leaves where plain geometry has 0, and must not be tidied to 0, as the comparison is exact.
const TExactPoint FirstFacePoints[] = {
    {"D of sector 0", 2, 1, 0x1.0d3da8p+0f, -0x1p-53f},
    {"E of sector 0", 4, 0, 0x1.4cccc8p-2f, 0x1.001032p+0f},
    {"R of sector 1", 6, 2, -0x1.fc7936p-4f, 0x1.9e51aep+0f},
    {"S of sector 2", 13, 2, -0x1.93dc7ep+0f, -0x1.873ae6p-2f},
    {"E of sector 4", 24, 0, 0x1.0d3da8p+0f, 0x1.9eba34p-23f},
};

// After the build: entry 1 turned four times by BuildSpin about z, each
// pair rotated from its old values and stored as singles.
const TExactPoint BuiltFacePoints[] = {
    {"Q of sector 0", 1, 0, -0x1.06ae7ep-3f, -0x1.9e3c9ep+0f},
    {"P of sector 0", 1, 1, 0x1.321a24p-1f, -0x1.db28b2p+0f},
    {"R of sector 0", 1, 2, 0x1.0c6efap+0f, -0x1.3d3256p+0f},
};

void ExpectExactPoints(const TExactPoint* begin, const TExactPoint* end) {
  for (const TExactPoint* p = begin; p != end; ++p) {
    const TVertex& v = VertexOf(*FaceTriangles[1][p->Entry], p->Vertex);
    EXPECT_EQ(v.X, p->X) << p->Name << std::hexfloat << ": x is " << v.X;
    EXPECT_EQ(v.Y, p->Y) << p->Name << std::hexfloat << ": y is " << v.Y;
    EXPECT_EQ(v.Z, 0x1.48b43ap+1f) << p->Name;
  }
}

TEST(BuildFirstFace, RoundsEveryStoredPointToSingleBitForBit) {
  ClearMesh();
  BuildFirstFace();
  ExpectExactPoints(std::begin(FirstFacePoints), std::end(FirstFacePoints));
  // BuildFirstFace's points had to be checked before this, because the whole build spins face 1
  // away from where it was made.
  BuildMesh();
  ExpectExactPoints(std::begin(BuiltFacePoints), std::end(BuiltFacePoints));
}

TEST(BuildMesh, LeavesFace1Entry1WhereTheBuildSpinsTakeIt) {
  BuildMesh();
  const TMeshTriangle& entry = *FaceTriangles[1][1];
  ExpectVertex(entry.V1, -0.12826, -1.61811, 2.568, 5e-6);
  ExpectVertex(entry.V2, 0.59786, -1.85609, 2.568, 5e-6);
  ExpectVertex(entry.V3, 1.04857, -1.23905, 2.568, 5e-6);
  // V2 starts at azimuth 0. It ends 0.146 degrees off an exact -72, and the tolerance is tight
  // enough to reject the exact angle.
  EXPECT_NEAR(AzimuthDegrees(entry.V2), -72.146, 5e-4);
}

struct TLayoutRow {
  int Face;
  double X, Y, Z, Azimuth;
};

// Lies outside the -180 to 180 that atan2 can give. Faces 1 and 7 have their centres on the z
// axis, where an azimuth means nothing.
constexpr double NoAzimuth = 999;

const TLayoutRow Layout[] = {
    {1, 0, 0, 2.568, NoAzimuth},
    {2, -0.7046, 2.1875, 1.1458, 107.854},
    {3, 1.8619, 1.3473, 1.1458, 35.891},
    {4, 1.8576, -1.3532, 1.1458, -36.073},
    {5, -0.7116, -2.1853, 1.1458, -108.036},
    {6, -2.2982, 0, 1.1458, 180},
    {7, 0, 0, -2.568, NoAzimuth},
    {8, -1.8558, 1.3556, -1.1458, 143.854},
    {9, 0.7144, 2.1843, -1.1458, 71.891},
    {10, 2.2982, -0.0029, -1.1458, -0.073},
    {11, 0.7088, -2.1862, -1.1458, -72.036},
    {12, -1.8593, -1.3508, -1.1458, -144},
};

TEST(BuildMesh, PlacesEveryFaceCentreAsLaidOut) {
  BuildMesh();
  for (const TLayoutRow& row : Layout) {
    SCOPED_TRACE(row.Face);
    const TVertex& centre = FaceTriangles[row.Face][0]->V1;
    ExpectVertex(centre, row.X, row.Y, row.Z, 1e-4);
    EXPECT_NEAR(Distance(centre, {0, 0, 0}), 2.568, 1e-6);
    if (row.Azimuth != NoAzimuth) {
      const double azimuth = AzimuthDegrees(centre);
      // Angles a full turn apart are equal. Face 6 may come out as -180 when its y is just below
      // zero; -180 - 180 = -360 then leaves a remainder of 0.
      EXPECT_NEAR(std::remainder(azimuth - row.Azimuth, 360), 0, 5e-4);
    }
  }
}

TEST(BuildMesh, GivesEveryOwnTriangleItsFacesColour) {
  BuildMesh();
  for (int face = 1; face <= 12; ++face)
    for (int entry = 0; entry < OwnTriangleCount; ++entry) {
      const TRgb& colour = FaceTriangles[face][entry]->HomeColour;
      // The division is done in double and rounded once to single, and the stored colour must
      // equal that exactly.
      EXPECT_EQ(colour.R, float(FaceColours[face - 1].Red / 255.0));
      EXPECT_EQ(colour.G, float(FaceColours[face - 1].Green / 255.0));
      EXPECT_EQ(colour.B, float(FaceColours[face - 1].Blue / 255.0));
    }
}

// Own triangles winding seen from outside: on faces 1..6 the centre fifths
// and entries 5k+2, 5k+3 run clockwise, 5k+1 and 5k+4 counter-clockwise;
// faces 7..12 the other way round.
TEST(BuildMesh, WindsTheOwnTrianglesAsBuilt) {
  BuildMesh();
  for (int face = 1; face <= 12; ++face)
    for (int entry = 0; entry < OwnTriangleCount; ++entry) {
      const TMeshTriangle& t = *FaceTriangles[face][entry];
      const double ax = double(t.V2.X) - t.V1.X, ay = double(t.V2.Y) - t.V1.Y,
                   az = double(t.V2.Z) - t.V1.Z;
      const double bx = double(t.V3.X) - t.V1.X, by = double(t.V3.Y) - t.V1.Y,
                   bz = double(t.V3.Z) - t.V1.Z;
      // The cross product of the two edges, times V1 as the outward direction, since the origin is
      // inside the solid. Face 1's centre triangle as first made gives 0.679 * -0.645767 * 2.568,
      // about -1.126: negative, so clockwise.
      const double outward = (ay * bz - az * by) * t.V1.X + (az * bx - ax * bz) * t.V1.Y +
                             (ax * by - ay * bx) * t.V1.Z;
      const bool counterClockwise = outward > 0;
      // The second comparison flips the rule for the lower faces: entry 1 gives true == true on
      // face 1, but true == false on face 7.
      const bool expected = (entry % 5 == 1 || entry % 5 == 4) == (face <= 6);
      EXPECT_EQ(counterClockwise, expected) << face << "," << entry;
    }
}

TEST(AddTriangle, IgnoresFacesOutsideTheListsAndAFullPool) {
  const TVertex v{1, 2, 3};
  ClearMesh();
  AddTriangle(0, v, v, v);
  AddTriangle(13, v, v, v);
  AddTriangle(-1, v, v, v);
  for (const auto& list : FaceTriangles) EXPECT_TRUE(list.empty());
  BuildMesh();
  // The build has used up all 300 records, so one more triangle for a valid face is dropped and
  // the list keeps its length.
  AddTriangle(4, v, v, v);
  EXPECT_EQ(FaceTriangles[4].size(), 55u);
}

TEST(CopyFace, AppendsCopiesNotReferences) {
  ClearMesh();
  AddTriangle(2, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  AddTriangle(2, {2, 0, 0}, {0, 2, 0}, {0, 0, 2});
  CopyFace(2, 5);
  ASSERT_EQ(FaceTriangles[5].size(), 2u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NE(FaceTriangles[5][i], FaceTriangles[2][i]);
    EXPECT_TRUE(SameBits(*FaceTriangles[5][i], *FaceTriangles[2][i]));
  }
  // Copying a face onto itself appends to the list being read, so only the two entries present at
  // the start may be copied.
  CopyFace(5, 5);
  EXPECT_EQ(FaceTriangles[5].size(), 4u);
}

}  // namespace
