/*
 * Checks resetting and turning by acting on the global Stickers array and comparing it with a copy
 * taken beforehand. Because the array is shared, each test sets its own starting position and does
 * not rely on what ran earlier. The solved position shows which colours arrive where, while
 * DistinctBytePosition lets single stickers be followed. The tests go from the reset through
 * single fifth-turns, with their strips, ring and centre, to TurnFace with several fifths.
 */
#include <gtest/gtest.h>

#include <vector>

#include "puzzle/Puzzle.h"
#include "tests/support/TestPositions.h"

namespace {

// Face and position both count from 1: positions 1 to 10 are the ring and 11 is the centre.
uint8_t At(int face, int position) { return Stickers[StickerIndex(face, position)]; }

TEST(ResetStickers, GivesEveryByteOfFaceFTheValueF) {
  // No face has the number 0, so a byte that the reset skipped would be found.
  Stickers.fill(0);
  ResetStickers();
  for (int f = 1; f <= FaceCount; ++f)
    for (int k = 1; k <= StickersPerFace; ++k) EXPECT_EQ(At(f, k), f) << f << "," << k;
}

TEST(TurnFaceOnce, FromSolvedChangesExactlyTheFifteenStripStickersOfFace1) {
  ResetStickers();
  const TStickerState before = Stickers;
  TurnFaceOnce(1);
  struct Change {
    int face, position, colour;
  };
  // Each strip takes the colour of the next one in face 1's row: 2 from 3, 3 from 4, 4 from 5, 5
  // from 6 and 6 from 2. Face 1's own stickers move too, but all have colour 1, so nothing shows
  // there.
  const Change expected[] = {{2, 9, 3},  {2, 10, 3}, {2, 1, 3}, {3, 7, 4}, {3, 8, 4},
                             {3, 9, 4},  {4, 5, 5},  {4, 6, 5}, {4, 7, 5}, {5, 3, 6},
                             {5, 4, 6},  {5, 5, 6},  {6, 1, 2}, {6, 2, 2}, {6, 3, 2}};
  TStickerState want = before;
  for (const Change& c : expected) want[StickerIndex(c.face, c.position)] = c.colour;
  EXPECT_EQ(Stickers, want);
}

TEST(TurnFaceOnce, Face2CopiesReversedIntoAFlippedStrip) {
  // On a solved puzzle the three stickers of a strip look alike, and a reversed copy could not be
  // told from a straight one.
  Stickers = DistinctBytePosition();
  const TStickerState before = Stickers;
  TurnFaceOnce(2);
  // Strip 1 (face 6 from 3) has Flip 2: it receives face 8's 5, 4, 3.
  EXPECT_EQ(At(6, 3), before[StickerIndex(8, 5)]);
  EXPECT_EQ(At(6, 4), before[StickerIndex(8, 4)]);
  EXPECT_EQ(At(6, 5), before[StickerIndex(8, 3)]);
  // Strip 0 (face 1 from 5) has Flip 1: it receives face 6's 3, 4, 5 in order.
  EXPECT_EQ(At(1, 5), before[StickerIndex(6, 3)]);
  EXPECT_EQ(At(1, 6), before[StickerIndex(6, 4)]);
  EXPECT_EQ(At(1, 7), before[StickerIndex(6, 5)]);
}

TEST(TurnFaceOnce, StripStartingAt9WrapsTo10And1) {
  Stickers = DistinctBytePosition();
  const TStickerState before = Stickers;
  TurnFaceOnce(1);  // strip 0 is face 2 from 9; it receives face 3 from 7
  EXPECT_EQ(At(2, 9), before[StickerIndex(3, 7)]);
  EXPECT_EQ(At(2, 10), before[StickerIndex(3, 8)]);
  EXPECT_EQ(At(2, 1), before[StickerIndex(3, 9)]);
  // Position 2 lies just past the wrapped strip 9, 10, 1 and must stay untouched.
  EXPECT_EQ(At(2, 2), before[StickerIndex(2, 2)]);
}

TEST(TurnFaceOnce, TurnsTheRingForwardTwoAndKeepsTheCentre) {
  for (int f = 1; f <= FaceCount; ++f) {
    Stickers = DistinctBytePosition();
    const TStickerState before = Stickers;
    TurnFaceOnce(static_cast<uint8_t>(f));
    for (int k = 1; k <= RingLength; ++k) {
      // Two places on within 1 to 10: 1 goes to 3, 8 to 10, 9 wraps to 1 and 10 to 2.
      const int to = (k + 1) % RingLength + 1;
      EXPECT_EQ(At(f, to), before[StickerIndex(f, k)]) << "face " << f << " from " << k;
    }
    EXPECT_EQ(At(f, CentrePosition), before[StickerIndex(f, CentrePosition)]);
  }
}

TEST(TurnFaceOnce, MovesExactlyTwentyFiveStickersAndCarriesAnyByteValue) {
  for (int f = 1; f <= FaceCount; ++f) {
    Stickers = DistinctBytePosition();
    const TStickerState before = Stickers;
    TurnFaceOnce(static_cast<uint8_t>(f));
    int moved = 0;
    for (int i = 0; i < StickerCount; ++i) moved += Stickers[i] != before[i];
    // Ten ring stickers plus five strips of three. The count relies on distinct values, since a
    // sticker replaced by an equal one would not be noticed.
    EXPECT_EQ(moved, 25) << "face " << f;
    // A permutation: the same multiset of values.
    std::vector<int> count(256, 0);
    for (uint8_t v : before) ++count[v];
    for (uint8_t v : Stickers) --count[v];
    for (int v = 0; v < 256; ++v) EXPECT_EQ(count[v], 0) << "value " << v;
  }
  // Values outside 1..12 travel unchanged.
  for (uint8_t value : {0, 200, 255}) {
    ResetStickers();
    Stickers[StickerIndex(1, 3)] = value;  // on face 1's ring
    Stickers[StickerIndex(3, 7)] = value;  // first sticker of strip 1
    TurnFaceOnce(1);
    // Ring position 3 moves on to 5, and strip 1's first sticker, face 3 position 7, lands on
    // strip 0's first, face 2 position 9.
    EXPECT_EQ(At(1, 5), value);
    EXPECT_EQ(At(2, 9), value);
  }
}

TEST(TurnFace, ZeroAndFiveAreIdentityAndFourUndoesOne) {
  for (int f = 1; f <= FaceCount; ++f) {
    Stickers = DistinctBytePosition();
    const TStickerState start = Stickers;
    const auto face = static_cast<uint8_t>(f);
    TurnFace(face, 0);
    EXPECT_EQ(Stickers, start) << "TurnFace(" << f << ", 0)";
    TurnFace(face, 5);
    EXPECT_EQ(Stickers, start) << "TurnFace(" << f << ", 5)";
    TurnFace(face, 1);
    // Guards against a TurnFace that does nothing, which would pass the other checks. One fifth
    // and four more make a full turn, so start holds again for the next face.
    EXPECT_NE(Stickers, start);
    TurnFace(face, 4);
    EXPECT_EQ(Stickers, start) << "TurnFace(" << f << ", 1) then 4";
  }
}

}  // namespace
