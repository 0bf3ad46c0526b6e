// A thousand turns of random faces, each made as the animation makes it
// (twelve steps of one sense, then twelve back at once), leave the solid
// whole, with the puzzle spinning and without.
#include <gtest/gtest.h>

#include <random>

#include "tests/mesh/MeshTestSupport.h"
#include "Figures.h"
#include "Invariants.h"
#include "mesh/Mesh.h"

namespace {

// With twelve steps a turn, the spinning test makes 12,000 spin steps of SpinStep.
constexpr int TurnCount = 1000;
constexpr float SpinStep = 0.1f;
constexpr double CornerTolerance = 0.03;

// The single step back of -12 * sense cancels the twelve steps, so a finished turn leaves its
// layer where it began, apart from rounding and the spin.
void MakeTurn(int face, float sense, bool spinning) {
  for (int step = 1; step <= 12; ++step) {
    if (spinning) SpinAll(1, 0, 0, SpinStep);
    TurnLayerGeometry(face, sense);
  }
  TurnLayerGeometry(face, -12 * sense);
}

void MakeRandomTurns(bool spinning) {
  // Fixed seeds repeat the same turns on each run of a build, with a different sequence for each
  // mode.
  std::mt19937 random(spinning ? 7 : 5);
  std::uniform_int_distribution<int> face(1, 12), sense(0, 1);
  for (int turn = 0; turn < TurnCount; ++turn) MakeTurn(face(random), sense(random) ? 1 : -1, spinning);
}

TEST(ThousandTurns, WithoutSpinLeaveTheSolidWholeAndInPlace) {
  BuildMesh();
  const double built = SolidCornerSpread();
  // The snapshot must come after the build and before the first turn, as it is the reference for
  // LargestChange. Corner spread alone would miss a solid that moved as a whole.
  const TSnapshot home = TakeSnapshot();
  MakeRandomTurns(false);
  const double spread = SolidCornerSpread();
  const double moved = LargestChange(home);
  RecordFigure("1000 turns: corner spread after the build", Scientific(built), "< 0.03");
  RecordFigure("1000 turns: corner spread, no spin", Scientific(spread), "< 0.03");
  RecordFigure("1000 turns: largest vertex move, no spin", Scientific(moved), "");
  EXPECT_LT(built, CornerTolerance);
  EXPECT_LT(spread, CornerTolerance);
  EXPECT_LT(moved, 1e-3);
  EXPECT_EQ(MeshListLengths().Shortest, 55u);
  EXPECT_EQ(MeshListLengths().Longest, 55u);
}

// The spin moves the vertices for good, so there is no home position to compare with; only corner
// spread and list lengths are checked.
TEST(ThousandTurns, WhileSpinningLeaveTheSolidWhole) {
  BuildMesh();
  MakeRandomTurns(true);
  const double spread = SolidCornerSpread();
  RecordFigure("1000 turns: corner spread, spinning", Scientific(spread), "< 0.03");
  EXPECT_LT(spread, CornerTolerance);
  EXPECT_EQ(MeshListLengths().Shortest, 55u);
  EXPECT_EQ(MeshListLengths().Longest, 55u);
}

}  // namespace
