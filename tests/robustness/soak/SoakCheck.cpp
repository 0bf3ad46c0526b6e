/*
 * Brings the puzzle to rest, then measures the mesh lists, the sticker colours and the corner
 * spread, and turns the three verdicts into an exit code. The figures are recorded whether or not
 * the checks pass.
 */
#include "SoakCheck.h"

#include <cstdio>
#include <string>

#include "../Figures.h"
#include "../Invariants.h"
#include "render/Render.h"

namespace {

constexpr double CornerTolerance = 0.03;

// The frames a running turn still needs, without drawing them; the last one
// puts the layer home and commits the turn.
int FinishRunningTurn() {
  int frames = 0;
  // The cap ends the loop even if the turn never reaches zero; solidWhole then fails because
  // TurnDegreesLeft is still not 0.
  while (TurnDegreesLeft != 0 && frames < 100) {
    AdvanceTurn();
    ++frames;
  }
  return frames;
}

}  // namespace

int CheckStateAfterSoak() {
  // This must come first, since a layer in mid-turn would spoil the corner spread.
  const int turnFrames = FinishRunningTurn();
  const TListLengths lengths = MeshListLengths();
  const bool listsWhole = lengths.Shortest == 55 && lengths.Longest == 55;
  const bool coloursWhole = HoldsElevenOfEachColour(Stickers);
  const double spread = SolidCornerSpread();
  const bool solidWhole = TurnDegreesLeft == 0 && spread < CornerTolerance;

  RecordFigure("soak: frames to finish the turn at the end", std::to_string(turnFrames), "");
  RecordFigure("soak: mesh list lengths",
               std::to_string(lengths.Shortest) + ".." + std::to_string(lengths.Longest), "55..55");
  RecordFigure("soak: each colour 11 times", coloursWhole ? "yes" : "no", "yes");
  RecordFigure("soak: corner spread", Scientific(spread), "< 0.03");
  if (!coloursWhole) {
    // Listing all 256 values also shows bytes outside 1..12.
    const std::array<int, 256> counts = ColourCounts(Stickers);
    for (int colour = 0; colour < 256; ++colour)
      if (counts[colour] != 0) std::printf("soak: colour %d appears %d times\n", colour, counts[colour]);
  }
  return listsWhole && coloursWhole && solidWhole ? 0 : 1;
}
