/*
 * Measures the state of the puzzle from the global face lists and a sticker array, without
 * changing either. Broken geometry is reported as INFINITY rather than as an error, so a caller's
 * plain "less than" check fails on it. Radii are taken once early on and passed back later, to be
 * compared entry by entry.
 */
#include "tests/robustness/Invariants.h"

#include "tests/mesh/MeshTestSupport.h"

#include <algorithm>
#include <cmath>

namespace {

// Copies of one corner lie within hundredths of each other, while two
// corners of one face are more than two units apart.
constexpr double SameCornerDistance = 0.3;

// Entry 5k + 1 of a face holds its rim corner k as V2.
std::vector<TVertex> RimCorners() {
  // Twelve faces with five corners each give 60 entries. A list too short for a sector adds
  // nothing, and the smaller total then tells SolidCornerSpread that the mesh is damaged.
  std::vector<TVertex> corners;
  for (int face = 1; face <= 12; ++face)
    for (int sector = 0; sector < 5; ++sector)
      if (FaceTriangles[face].size() > size_t(5 * sector + 1))
        corners.push_back(FaceTriangles[face][5 * sector + 1]->V2);
  return corners;
}

}  // namespace

TListLengths MeshListLengths() {
  // Starting from the opposite extremes lets face 1 set both fields.
  TListLengths lengths{SIZE_MAX, 0};
  for (int face = 1; face <= 12; ++face) {
    lengths.Shortest = std::min(lengths.Shortest, FaceTriangles[face].size());
    lengths.Longest = std::max(lengths.Longest, FaceTriangles[face].size());
  }
  return lengths;
}

double SolidCornerSpread() {
  const std::vector<TVertex> corners = RimCorners();
  if (corners.size() != 60) return INFINITY;
  double spread = 0;
  for (const TVertex& corner : corners) {
    int copies = 0;
    for (const TVertex& other : corners) {
      const double distance = Distance(corner, other);
      if (distance >= SameCornerDistance) continue;
      ++copies;
      spread = std::max(spread, distance);
    }
    // Each corner also meets itself at distance 0, so 3 means itself and two partners.
    if (copies != 3) return INFINITY;
  }
  return spread;
}

std::array<int, 256> ColourCounts(const TStickerState& stickers) {
  std::array<int, 256> counts{};
  for (uint8_t colour : stickers) ++counts[colour];
  return counts;
}

bool HoldsElevenOfEachColour(const TStickerState& stickers) {
  const std::array<int, 256> counts = ColourCounts(stickers);
  // Twelve colours times 11 fill all 132 stickers, so no other value can be present once these
  // counts match.
  for (int colour = 1; colour <= FaceCount; ++colour)
    if (counts[colour] != StickersPerFace) return false;
  return true;
}

std::vector<double> VertexRadii() {
  std::vector<double> radii;
  for (int face = 1; face <= 12; ++face) {
    const std::vector<TMeshTriangle*>& list = FaceTriangles[face];
    for (size_t entry = 0; entry < std::min<size_t>(list.size(), OwnTriangleCount); ++entry)
      for (const TVertex* v : {&list[entry]->V1, &list[entry]->V2, &list[entry]->V3})
        radii.push_back(std::hypot(double(v->X), double(v->Y), double(v->Z)));
  }
  return radii;
}

double LargestRadiusChange(const std::vector<double>& before) {
  const std::vector<double> now = VertexRadii();
  // Radii are paired by index, so a differing count leaves nothing to compare. The division below
  // needs non-zero earlier radii.
  if (now.size() != before.size()) return INFINITY;
  double largest = 0;
  for (size_t i = 0; i < now.size(); ++i)
    largest = std::max(largest, std::fabs(now[i] - before[i]) / before[i]);
  return largest;
}
