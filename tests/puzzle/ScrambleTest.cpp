#include <gtest/gtest.h>

#include <array>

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
