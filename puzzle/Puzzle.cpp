/*
 * Keeps the puzzle position as one shared array of colour bytes and changes it by fifth-turns. A
 * turn passes stickers along the five neighbouring strips in the face's row, then shifts the
 * face's own ring; longer turns and scrambles repeat that step. ResetStickers has to run first,
 * since zero is no colour index.
 */
#include "puzzle/Puzzle.h"

#include "puzzle/Random.h"

TStickerState Stickers{};

const std::array<TColour, FaceCount> FaceColours = {{
    {255, 255, 0},    // 1 yellow
    {255, 100, 255},  // 2 pink
    {0, 255, 0},      // 3 green
    {255, 128, 0},    // 4 orange
    {255, 0, 0},      // 5 red
    {0, 0, 255},      // 6 blue
    {255, 255, 255},  // 7 white
    {128, 0, 128},    // 8 purple
    {0, 128, 64},     // 9 dark green
    {0, 255, 255},    // 10 cyan
    {128, 64, 0},     // 11 brown
    {0, 128, 255},    // 12 sky blue
}};

// A row's order is the path of the stickers: each strip takes those of the next, the last those of
// the first. Flip belongs to the receiving strip: in row 2, {6, 3, 2} is fed by {8, 3, 1}, so
// positions 3, 4, 5 of face 6 get 5, 4, 3 of face 8.
const std::array<std::array<TStripRef, StripsPerFace>, FaceCount> NeighbourStrips = {{
    {{{2, 9, 1}, {3, 7, 1}, {4, 5, 1}, {5, 3, 1}, {6, 1, 1}}},
    {{{1, 5, 1}, {6, 3, 2}, {8, 3, 1}, {9, 3, 2}, {3, 5, 1}}},
    {{{10, 1, 2}, {4, 3, 1}, {1, 3, 1}, {2, 1, 2}, {9, 1, 1}}},
    {{{10, 9, 1}, {11, 9, 2}, {5, 1, 1}, {1, 1, 1}, {3, 9, 2}}},
    {{{1, 9, 1}, {4, 7, 2}, {11, 7, 1}, {12, 7, 2}, {6, 9, 1}}},
    {{{1, 7, 1}, {5, 5, 2}, {12, 5, 1}, {8, 5, 2}, {2, 7, 1}}},
    {{{9, 7, 1}, {10, 5, 1}, {11, 3, 1}, {12, 1, 1}, {8, 9, 1}}},
    {{{9, 5, 1}, {7, 5, 1}, {12, 3, 2}, {6, 5, 1}, {2, 5, 2}}},
    {{{3, 3, 2}, {10, 3, 1}, {7, 3, 1}, {8, 1, 2}, {2, 3, 1}}},
    {{{3, 1, 1}, {4, 1, 2}, {11, 1, 1}, {7, 1, 1}, {9, 9, 2}}},
    {{{10, 7, 2}, {4, 9, 1}, {5, 9, 2}, {12, 9, 1}, {7, 9, 1}}},
    {{{7, 7, 1}, {11, 5, 2}, {5, 7, 1}, {6, 7, 2}, {8, 7, 1}}},
}};

namespace {

// One subtraction is enough: a strip starts at 9 at the latest, so its last position is 11, which
// wraps to 1.
int WrapRing(int position) { return position > RingLength ? position - RingLength : position; }

uint8_t& StripSticker(const TStripRef& strip, int i) {
  return Stickers[StickerIndex(strip.Face, WrapRing(strip.Start + i))];
}

void TurnRingForwardTwo(uint8_t face) {
  uint8_t* ring = &Stickers[StickerIndex(face, 1)];
  const uint8_t ninth = ring[8];
  const uint8_t tenth = ring[9];
  // Runs downwards so that each source is read before it is overwritten.
  for (int k = RingLength - 1; k >= 2; --k) ring[k] = ring[k - 2];
  ring[0] = ninth;
  ring[1] = tenth;
}

}  // namespace

void ResetStickers() {
  for (int face = 1; face <= FaceCount; ++face)
    for (int position = 1; position <= StickersPerFace; ++position)
      Stickers[StickerIndex(face, position)] = static_cast<uint8_t>(face);
}

void TurnFaceOnce(uint8_t face) {
  const auto& row = NeighbourStrips[face - 1];
  // The loop overwrites the first strip at once, but the last strip still needs its old stickers.
  uint8_t saved[3] = {StripSticker(row[0], 0), StripSticker(row[0], 1), StripSticker(row[0], 2)};
  if (row[4].Flip == 2) {
    const uint8_t first = saved[0];
    saved[0] = saved[2];
    saved[2] = first;
  }
  for (int j = 0; j < StripsPerFace - 1; ++j)
    for (int i = 0; i < 3; ++i)
      StripSticker(row[j], i) = StripSticker(row[j + 1], row[j].Flip == 2 ? 2 - i : i);
  for (int i = 0; i < 3; ++i) StripSticker(row[4], i) = saved[i];
  TurnRingForwardTwo(face);
}

void TurnFace(uint8_t face, uint8_t times) {
  for (int n = 0; n < times; ++n) TurnFaceOnce(face);
}

void Scramble(int32_t count) {
  for (int32_t n = 0; n < count; ++n) {
    const auto face = static_cast<uint8_t>(RandomFrom1To(FaceCount));
    // Five fifth-turns would restore the position, so the draw stops at 4.
    const auto times = static_cast<uint8_t>(RandomFrom1To(4));
    TurnFace(face, times);
  }
}
