// Checks NeighbourStrips against the properties that make it a dodecahedron,
// so that a mistyped cell fails.
#include <gtest/gtest.h>

#include <set>

#include "puzzle/Puzzle.h"

namespace {

bool InUpperHalf(int face) { return face <= 6; }

TEST(NeighbourStrips, AdjacencyIsSymmetricAndEveryFaceHasFiveNeighbours) {
  int listings[FaceCount + 1] = {};
  for (int f = 1; f <= FaceCount; ++f) {
    std::set<int> neighbours;
    for (const TStripRef& strip : NeighbourStrips[f - 1]) {
      ASSERT_GE(strip.Face, 1);
      ASSERT_LE(strip.Face, FaceCount);
      EXPECT_NE(strip.Face, f);
      neighbours.insert(strip.Face);
      ++listings[strip.Face];
      bool back = false;
      for (const TStripRef& other : NeighbourStrips[strip.Face - 1]) back |= other.Face == f;
      EXPECT_TRUE(back) << "face " << f << " lists " << int(strip.Face) << " but not back";
    }
    EXPECT_EQ(neighbours.size(), 5u) << "row " << f;
  }
  for (int g = 1; g <= FaceCount; ++g) EXPECT_EQ(listings[g], 5) << "face " << g;
}

// Across the rows naming face g, the strips on g start at 1, 3, 5, 7 and 9
// once each: every edge of g borders exactly one turning face.
TEST(NeighbourStrips, StartsOnEachFaceCoverItsFiveEdges) {
  for (int g = 1; g <= FaceCount; ++g) {
    std::multiset<int> starts;
    for (int f = 1; f <= FaceCount; ++f)
      for (const TStripRef& strip : NeighbourStrips[f - 1])
        if (strip.Face == g) starts.insert(strip.Start);
    EXPECT_EQ(starts, (std::multiset<int>{1, 3, 5, 7, 9})) << "face " << g;
  }
}

// The edge of face f that borders face g is the edge position Start+1 of g's
// strip in f's row, read from g's row.
int EdgeOfFaceTowards(int f, int g) {
  for (const TStripRef& strip : NeighbourStrips[g - 1])
    if (strip.Face == f) return strip.Start + 1;
  return 0;
}

TEST(NeighbourStrips, StripsRunAgainstTheRingOrder) {
  for (int f = 1; f <= FaceCount; ++f) {
    const auto& row = NeighbourStrips[f - 1];
    for (int j = 0; j < StripsPerFace; ++j) {
      const int edge = EdgeOfFaceTowards(f, row[j].Face);
      const int nextEdge = EdgeOfFaceTowards(f, row[(j + 1) % StripsPerFace].Face);
      const int expected = edge == 2 ? 10 : edge - 2;
      EXPECT_EQ(nextEdge, expected) << "face " << f << " strip " << j;
    }
  }
  // Face 1's strips border its edges 6, 4, 2, 10 and 8.
  const int face1Edges[] = {6, 4, 2, 10, 8};
  for (int j = 0; j < StripsPerFace; ++j)
    EXPECT_EQ(EdgeOfFaceTowards(1, NeighbourStrips[0][j].Face), face1Edges[j]);
}

TEST(NeighbourStrips, FlipMarksAChangeOfHalf) {
  for (int f = 1; f <= FaceCount; ++f) {
    const auto& row = NeighbourStrips[f - 1];
    int flips = 0;
    for (int j = 0; j < StripsPerFace; ++j) {
      const TStripRef& next = row[(j + 1) % StripsPerFace];
      const bool changesHalf = InUpperHalf(row[j].Face) != InUpperHalf(next.Face);
      EXPECT_EQ(row[j].Flip, changesHalf ? 2 : 1) << "face " << f << " strip " << j;
      flips += row[j].Flip == 2;
    }
    EXPECT_TRUE(flips == 0 || flips == 2) << "face " << f;
  }
}

TEST(FaceColours, MatchTheSolvedColoursOfTheFaces) {
  const TColour expected[FaceCount] = {{255, 255, 0}, {255, 100, 255}, {0, 255, 0},
                                       {255, 128, 0}, {255, 0, 0},     {0, 0, 255},
                                       {255, 255, 255}, {128, 0, 128}, {0, 128, 64},
                                       {0, 255, 255}, {128, 64, 0},    {0, 128, 255}};
  for (int c = 0; c < FaceCount; ++c) {
    EXPECT_EQ(FaceColours[c].Red, expected[c].Red) << c + 1;
    EXPECT_EQ(FaceColours[c].Green, expected[c].Green) << c + 1;
    EXPECT_EQ(FaceColours[c].Blue, expected[c].Blue) << c + 1;
  }
}

}  // namespace

namespace {

// The solid's adjacency: Across[f-1][i] is the face across edge 2(i+1) of f.
const int Across[FaceCount][5] = {
    {4, 3, 2, 6, 5},    {3, 9, 8, 6, 1},   {10, 9, 2, 1, 4},  {10, 3, 1, 5, 11},
    {4, 1, 6, 12, 11},  {1, 2, 8, 12, 5},  {10, 9, 8, 12, 11}, {9, 2, 6, 12, 7},
    {3, 2, 8, 7, 10},   {3, 9, 7, 11, 4},  {10, 7, 12, 5, 4}, {7, 8, 6, 5, 11},
};

TEST(NeighbourStrips, GiveTheAdjacencyOfTheSolid) {
  for (int f = 1; f <= FaceCount; ++f)
    for (int i = 0; i < 5; ++i)
      EXPECT_EQ(EdgeOfFaceTowards(f, Across[f - 1][i]), 2 * (i + 1))
          << "face " << f << " towards " << Across[f - 1][i];
}

}  // namespace
