/*
 * Checks the step-wise turn of a face's layer against the mesh and against the puzzle state. One
 * step is six degrees, so twelve make the fifth turn that TurnFace performs on the stickers. The
 * tests look in turn at the size and sense of a step, at which records move, at the way back home,
 * and at whether stickers land where the state sends them. The mesh and the Stickers array are
 * global: each mesh is built or cleared before use, and the state is overwritten without being put
 * back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "tests/mesh/MeshTestSupport.h"
#include "mesh/Mesh.h"
#include "puzzle/Puzzle.h"

namespace {

TEST(TurnLayerGeometry, StepsFace1SixDegreesAboutZ) {
  ClearMesh();
  const TVertex rimCorner{1.95f, 0, 2.568f};
  AddTriangle(1, rimCorner, rimCorner, rimCorner);
  TurnLayerGeometry(1, 1);
  const TVertex& v = FaceTriangles[1][0]->V1;
  // 1.95 * cos 6° is 1.9393177 and 1.95 * sin 6° is 0.2038305; the turn about z must not touch Z
  // at all.
  EXPECT_NEAR(v.X, 1.9393177, 5e-8);
  EXPECT_NEAR(v.Y, 0.2038305, 5e-8);
  EXPECT_EQ(v.Z, 2.568f);
}

// Whether the record is in list face.
bool InList(int face, const TMeshTriangle* record) {
  // Compares addresses, since a record shared by several layers is one object with a pointer in
  // each list.
  for (const TMeshTriangle* entry : FaceTriangles[face])
    if (entry == record) return true;
  return false;
}

TEST(TurnLayerGeometry, MovesTheLayerOfTheFaceAndNothingElse) {
  struct TCase {
    int Face;
    float Steps;
  };
  for (const TCase& c : {TCase{1, 1}, TCase{7, 1}, TCase{3, -1}, TCase{11, 2}}) {
    BuildMesh();
    const TSnapshot before = TakeSnapshot();
    const std::vector<TMeshTriangle*> records = AllRecords();
    TurnLayerGeometry(c.Face, c.Steps);
    int moved = 0;
    for (size_t r = 0; r < records.size(); ++r) {
      // Compared by bits, so even the slightest drift of a record outside the layer counts as a
      // move.
      const bool changed = !SameBits(*records[r], before[r]);
      moved += changed;
      if (!InList(c.Face, records[r])) {
        EXPECT_FALSE(changed) << c.Face << ": record " << r;
      }
    }
    // These are the 25 own triangles of the face and 30 that belong to its neighbours. AllRecords
    // yields each record once, so shared ones are not counted twice.
    EXPECT_EQ(moved, 55) << c.Face;
  }
}

// The angle by which a point turned about +z, seen from above, in degrees.
double TurnAboutZ(const TVertex& from, const TVertex& to) {
  // The remainder brings the difference of the two angles back to within half a turn: from 179° to
  // -175° the raw difference is -354°, which becomes 6°. The point must lie off the z axis for its
  // angle to mean anything.
  return std::remainder(std::atan2(double(to.Y), double(to.X)) - std::atan2(double(from.Y), double(from.X)), 2 * Pi) * 180 /
         Pi;
}

TEST(TurnLayerGeometry, TurnsFace1ForwardAndFace7BackwardAboutZ) {
  for (int face : {1, 7}) {
    BuildMesh();
    std::vector<TMeshTriangle> before;
    for (const TMeshTriangle* entry : FaceTriangles[face]) before.push_back(*entry);
    TurnLayerGeometry(face, 1);
    // Face 7 looks down, so its forward turn appears backward when seen from above.
    const double expected = face == 1 ? 6 : -6;
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_NEAR(TurnAboutZ(before[i].V2, FaceTriangles[face][i]->V2), expected, 1e-4) << i;
      EXPECT_EQ(FaceTriangles[face][i]->V2.Z, before[i].V2.Z) << i;
    }
  }
}

TEST(TurnLayerGeometry, ByZeroStepsChangesFaces1And7NotAtAllTheOthersByRounding) {
  for (int face = 1; face <= 12; ++face) {
    BuildMesh();
    const TSnapshot before = TakeSnapshot();
    TurnLayerGeometry(face, 0);
    // Faces 1 and 7 already lie on the z axis, and a turn by zero keeps every bit. The others are
    // still carried onto z and back, and each pass rounds.
    const double limit = face == 1 || face == 7 ? 0.0 : 3e-7;
    EXPECT_LE(LargestChange(before), limit) << face;
  }
}

TEST(TurnLayerGeometry, TwelveStepsAndBackReturnEveryFace) {
  for (int face = 1; face <= 12; ++face)
    for (float sense : {1.0f, -1.0f}) {
      BuildMesh();
      const TSnapshot before = TakeSnapshot();
      for (int step = 0; step < 12; ++step) TurnLayerGeometry(face, sense);
      // Makes sure the layer really went away in between; otherwise a turn that does nothing would
      // pass the check of the return.
      EXPECT_GT(LargestChange(before), 0.5) << face;
      TurnLayerGeometry(face, -12 * sense);
      EXPECT_LT(LargestChange(before), 1e-6) << face << " sense " << sense;
    }
}

// The mesh is not rebuilt between the turns, so the rounding of 260 calls adds up; hence a limit
// ten times wider than for a single turn.
TEST(TurnLayerGeometry, StaysCloseToHomeOverTwentyTurnsOfFace2) {
  BuildMesh();
  const TSnapshot before = TakeSnapshot();
  for (int turn = 0; turn < 20; ++turn) {
    for (int step = 0; step < 12; ++step) TurnLayerGeometry(2, 1);
    TurnLayerGeometry(2, -12);
  }
  EXPECT_LT(LargestChange(before), 1e-5);
}

// After a fifth turn of the layer, every sticker lies where the puzzle state
// says the turn moves it. Each sticker is traced through TurnFace by giving
// every byte of the state its own index.
struct TStickerPlaces {
  // The index is (face - 1) * StickersPerFace + position - 1, which has to match the order of the
  // Stickers array.
  std::vector<std::vector<TVertex>> Corners;  // by state index
};

TStickerPlaces CurrentPlaces() {
  TStickerPlaces places;
  for (int face = 1; face <= 12; ++face)
    for (int position = 1; position <= StickersPerFace; ++position)
      places.Corners.push_back(StickerCorners(face, position));
  return places;
}

// Destination[i]: the state index to which TurnFace(face, times) moves the
// sticker at index i.
std::vector<int> Destinations(int face, int times) {
  for (int i = 0; i < StickerCount; ++i) Stickers[i] = static_cast<uint8_t>(i);
  TurnFace(static_cast<uint8_t>(face), static_cast<uint8_t>(times));
  std::vector<int> destination(StickerCount);
  // After the turn, Stickers[place] names the sticker now lying there, and this inverts it: if
  // place 7 holds 3, destination[3] is 7.
  for (int place = 0; place < StickerCount; ++place) destination[Stickers[place]] = place;
  return destination;
}

TEST(TurnLayerGeometry, AFifthTurnCarriesEveryStickerWhereTurnFaceMovesIt) {
  for (int face = 1; face <= 12; ++face)
    for (float sense : {1.0f, -1.0f}) {
      // A positive sense is TurnFace's single turn for faces 1 to 6, a negative one for 7 to 12.
      // The opposite sense is four turns, as five make a full circle: face 9 with sense 1 needs
      // four.
      const bool forwardOnce = (sense > 0) == (face <= 6);
      const std::vector<int> destination = Destinations(face, forwardOnce ? 1 : 4);
      BuildMesh();
      const TStickerPlaces home = CurrentPlaces();
      for (int step = 0; step < 12; ++step) TurnLayerGeometry(face, sense);
      const TStickerPlaces turned = CurrentPlaces();
      int moved = 0;
      for (int i = 0; i < StickerCount; ++i) {
        const int to = destination[i];
        moved += to != i;
        // Stickers outside the layer are checked as well; their destination is their own index, so
        // they must still lie at home.
        EXPECT_LT(SetDistance(turned.Corners[i], home.Corners[to]), 0.025)
            << "face " << face << " sense " << sense << ": sticker " << i << " to " << to;
      }
      // Guards the comparison itself: a state turn that moved too few or too many stickers would
      // show here.
      EXPECT_EQ(moved, 25);
    }
}

}  // namespace
