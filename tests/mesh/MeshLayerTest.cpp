/*
 * Checks which neighbouring triangles CollectLayer appends to a face's list, and the rule by which
 * TrianglesTouch calls two triangles adjacent. The layers are found on the built mesh, while
 * StripEntries works out the same sets from the puzzle's strip table, so the geometry and the
 * table have to agree. The layer tests call BuildMesh first; the touch tests make their own
 * triangles and need no mesh.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>

#include "tests/mesh/MeshTestSupport.h"
#include "mesh/Mesh.h"
#include "puzzle/Puzzle.h"

namespace {

// The own entries (face, entry) of the stickers that row face of the strip
// table names, in face then entry order.
std::vector<std::pair<int, int>> StripEntries(int face) {
  std::vector<std::pair<int, int>> entries;
  for (const TStripRef& strip : NeighbourStrips[face - 1])
    for (int i = 0; i < 3; ++i) {
      // Ring positions run from 1 to RingLength and wrap: with Start at RingLength and i = 1, the
      // result is RingLength % RingLength + 1 = 1.
      const int position = (strip.Start + i - 1) % RingLength + 1;
      for (int entry = 0; entry < OwnTriangleCount; ++entry)
        if (StickerOfTriangle[entry] == position) entries.emplace_back(strip.Face, entry);
    }
  // The table lists its strips in an order of its own, while the layer is gathered by face and
  // then entry.
  std::sort(entries.begin(), entries.end());
  return entries;
}

TEST(CollectLayer, GathersExactlyTheStripsOfTheFacesRowInOrder) {
  BuildMesh();
  for (int face = 1; face <= 12; ++face) {
    std::vector<std::pair<int, int>> gathered;
    // A face's own triangles come first in its list, so the layer starts behind them.
    for (size_t i = OwnTriangleCount; i < FaceTriangles[face].size(); ++i) {
      const THome home = HomeOf(FaceTriangles[face][i]);
      gathered.emplace_back(home.Face, home.Entry);
    }
    EXPECT_EQ(gathered, StripEntries(face)) << "face " << face;
  }
}

TEST(CollectLayer, GivesFace1TheSixTrianglesAlongEachEdge) {
  BuildMesh();
  // Written out by hand, so it does not depend on the strip table. Each neighbour gives two
  // triangles for each of two corners and one edge; on face 2 these are 1 and 2, 21 and 22, and 23
  // and 24.
  const std::vector<std::pair<int, int>> expected = {
      {2, 1},  {2, 2},  {2, 21}, {2, 22}, {2, 23}, {2, 24}, {3, 16}, {3, 17}, {3, 18}, {3, 19},
      {3, 21}, {3, 22}, {4, 11}, {4, 12}, {4, 13}, {4, 14}, {4, 16}, {4, 17}, {5, 6},  {5, 7},
      {5, 8},  {5, 9},  {5, 11}, {5, 12}, {6, 1},  {6, 2},  {6, 3},  {6, 4},  {6, 6},  {6, 7}};
  std::vector<std::pair<int, int>> gathered;
  for (size_t i = OwnTriangleCount; i < FaceTriangles[1].size(); ++i) {
    const THome home = HomeOf(FaceTriangles[1][i]);
    gathered.emplace_back(home.Face, home.Entry);
  }
  EXPECT_EQ(gathered, expected);
}

TEST(CollectLayer, SharesCornersThreeWaysEdgesTwoWaysAndCentresNot) {
  BuildMesh();
  std::map<const TMeshTriangle*, int> lists;
  for (int face = 1; face <= 12; ++face)
    for (const TMeshTriangle* record : FaceTriangles[face]) ++lists[record];
  for (int face = 1; face <= 12; ++face)
    for (int entry = 0; entry < OwnTriangleCount; ++entry) {
      const int position = StickerOfTriangle[entry];
      // Odd positions are corners, listed by their own face and two neighbours; even ones are
      // edges, with one neighbour. Per face that makes 5 * 1 + 10 * 3 + 10 * 2 = 55, the average
      // length of a list.
      const int expected = position == CentrePosition ? 1 : position % 2 == 1 ? 3 : 2;
      EXPECT_EQ(lists[FaceTriangles[face][entry]], expected) << face << "," << entry;
    }
}

TEST(CollectLayer, IgnoresFacesOutsideTheLists) {
  BuildMesh();
  CollectLayer(0);
  CollectLayer(13);
  for (int face = 1; face <= 12; ++face) EXPECT_EQ(FaceTriangles[face].size(), 55u);
}

// A triangle whose other two vertices lie far out, on the side of far.
TMeshTriangle Triangle(const TVertex& v1, float far) {
  // Called with 9 and -9, this keeps the other vertices at least 27 away in summed distance from
  // those of the other triangle, so V1 alone decides.
  return {v1, {far, far, far}, {far, -far, far}, {0, 0, 0}};
}

struct TTouchCase {
  const char* Name;
  TVertex Offset;
  bool Touches;
};

// Only the first vertices of the two triangles come close to each other; the
// offsets are exact in single and in double.
const TTouchCase TouchCases[] = {
    {"same point", {0, 0, 0}, true},
    {"just under along x", {0.39999998f, 0, 0}, true},
    {"exactly 0.4 along x", {0.4f, 0, 0}, false},
    {"exactly 0.4 summed over two axes", {0.2f, -0.2f, 0}, false},
    {"just under summed over three axes", {0.1f, 0.1f, 0.19999999f}, true},
    {"0.5 apart", {0, 0, 0.5f}, false},
};

TEST(TrianglesTouch, ComparesTheSummedDistanceStrictlyWithTheThreshold) {
  for (const TTouchCase& c : TouchCases) {
    const TMeshTriangle near = Triangle(c.Offset, 9);
    const TMeshTriangle origin = Triangle({0, 0, 0}, -9);
    // The distance is the sum over the axes: (0.2, -0.2, 0) gives 0.4, which is not below the
    // limit, although the straight line is only about 0.28. Both argument orders must agree.
    EXPECT_EQ(TrianglesTouch(origin, near), c.Touches) << c.Name;
    EXPECT_EQ(TrianglesTouch(near, origin), c.Touches) << c.Name;
  }
}

TEST(TrianglesTouch, LooksAtAllNineVertexPairs) {
  const TMeshTriangle a{{0, 0, 0}, {5, 0, 0}, {0, 5, 0}, {0, 0, 0}};
  for (int i = 0; i < 3; ++i) {
    TMeshTriangle b{{50, 50, 50}, {60, 60, 60}, {70, 70, 70}, {0, 0, 0}};
    (i == 0 ? b.V1 : i == 1 ? b.V2 : b.V3) = {0, 5.1f, 0};
    EXPECT_TRUE(TrianglesTouch(a, b)) << i;
  }
}

}  // namespace
