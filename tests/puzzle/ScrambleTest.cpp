#include <gtest/gtest.h>

#include <array>
#include <map>
#include <utility>

#include "puzzle/Puzzle.h"
#include "puzzle/Random.h"

namespace {

TEST(Scramble, ZeroOrNegativeCountDrawsAndChangesNothing) {
  for (int32_t count : {0, -1, INT32_MIN}) {
    ResetStickers();
    const TStickerState before = Stickers;
    const uint64_t draws = RandomDrawCount;
    Scramble(count);
    EXPECT_EQ(RandomDrawCount, draws) << count;
    EXPECT_EQ(Stickers, before) << count;
  }
}

TEST(Scramble, TwoHundredTurnsMakeFourHundredDrawsAndKeepEveryColourEleventimes) {
  ResetStickers();
  const uint64_t draws = RandomDrawCount;
  Scramble(200);
  EXPECT_EQ(RandomDrawCount - draws, 400u);
  std::array<int, 256> count{};
  for (uint8_t colour : Stickers) ++count[colour];
  for (int c = 1; c <= FaceCount; ++c) EXPECT_EQ(count[c], 11) << "colour " << c;
  TStickerState solved;
  for (int i = 0; i < StickerCount; ++i) solved[i] = static_cast<uint8_t>(i / 11 + 1);
  EXPECT_NE(Stickers, solved);
}

// Every turn of a scramble, told by what it does to the solved puzzle: each
// of the 48 fifth-turns 1..4 of faces 1..12 leaves a position of its own,
// and a turn of 0 or 5 fifths, or of another face, leaves none of them.
// Over a long run of single turns from the real generator, all 48 come up,
// each about a 48th of the time, and nothing else does.
TEST(Scramble, EveryTurnIsOneToFourFifthsOfAFaceFrom1To12AndAllOfThemComeUp) {
  std::map<TStickerState, std::pair<int, int>> turnOf;
  for (int face = 1; face <= FaceCount; ++face)
    for (int fifths = 1; fifths <= 4; ++fifths) {
      ResetStickers();
      TurnFace(static_cast<uint8_t>(face), static_cast<uint8_t>(fifths));
      turnOf[Stickers] = {face, fifths};
    }
  ASSERT_EQ(turnOf.size(), 48u);
  constexpr int Turns = 48 * 100;
  std::map<std::pair<int, int>, int> seen;
  int unknown = 0;
  for (int n = 0; n < Turns; ++n) {
    ResetStickers();
    const uint64_t draws = RandomDrawCount;
    Scramble(1);
    ASSERT_EQ(RandomDrawCount - draws, 2u) << "a face, then a number of fifths";
    const auto turn = turnOf.find(Stickers);
    if (turn == turnOf.end()) ++unknown;
    else ++seen[turn->second];
  }
  EXPECT_EQ(unknown, 0) << "turns that are no fifth-turn 1..4 of a face 1..12";
  for (int face = 1; face <= FaceCount; ++face)
    for (int fifths = 1; fifths <= 4; ++fifths) {
      const int count = seen[{face, fifths}];
      EXPECT_GT(count, 50) << "face " << face << ", " << fifths << " fifths";
      EXPECT_LT(count, 150) << "face " << face << ", " << fifths << " fifths";
    }
}

TEST(RandomFrom1To, StaysInRangeAndReachesEveryValueEvenly) {
  for (uint32_t n : {1u, 4u, 12u}) {
    std::array<int, 13> seen{};
    const int draws = 12000;
    for (int i = 0; i < draws; ++i) {
      const uint32_t v = RandomFrom1To(n);
      ASSERT_GE(v, 1u);
      ASSERT_LE(v, n);
      ++seen[v];
    }
    for (uint32_t v = 1; v <= n; ++v) {
      EXPECT_GT(seen[v], draws / int(n) * 8 / 10) << n << ":" << v;
      EXPECT_LT(seen[v], draws / int(n) * 12 / 10) << n << ":" << v;
    }
  }
}

}  // namespace
