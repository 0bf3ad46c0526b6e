// What must hold of the puzzle however long it has run and whatever input it
// has had: the mesh lists keep their length, the solid stays closed, and the
// colours of the position stay a permutation of the solved one.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "mesh/Mesh.h"
#include "puzzle/Puzzle.h"

// The smallest and the largest length of the 12 face lists.
struct TListLengths {
  std::size_t Shortest, Longest;
};
TListLengths MeshListLengths();

// The largest distance between the copies of one corner of the solid: the
// rim corners of the three faces that meet there. Infinite when the 60 rim
// corners do not fall into 20 separate groups of three.
double SolidCornerSpread();

// Counts[c] is how many stickers hold colour c, for c = 0..255.
std::array<int, 256> ColourCounts(const TStickerState& stickers);
// True when every colour 1..12 appears exactly 11 times.
bool HoldsElevenOfEachColour(const TStickerState& stickers);

// Every vertex's distance from the origin, own entries of lists 1..12 in
// order, V1 to V3.
std::vector<double> VertexRadii();
// The largest |r - r0| / r0 over the vertices, against earlier radii.
double LargestRadiusChange(const std::vector<double>& before);
