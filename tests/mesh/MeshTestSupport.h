// Helpers shared by the mesh, render and long-use tests: snapshots of every
// record, distances, sticker geometry and where a record lives.
#pragma once

#include <array>
#include <vector>

#include "mesh/Mesh.h"

constexpr double Pi = 3.14159265358979323846;

// Every record, as the own entries of lists 1..12 in order.
std::vector<TMeshTriangle*> AllRecords();

using TSnapshot = std::vector<TMeshTriangle>;
TSnapshot TakeSnapshot();

// The largest coordinate difference between the records now and a snapshot.
double LargestChange(const TSnapshot& before);

bool SameBits(const TMeshTriangle& a, const TMeshTriangle& b);

double Distance(const TVertex& a, const TVertex& b);
const TVertex& VertexOf(const TMeshTriangle& triangle, int i);

// The distinct corners of a sticker's triangles in the current geometry.
std::vector<TVertex> StickerCorners(int face, int position);

// The larger of the two one-sided largest distances between two point sets.
double SetDistance(const std::vector<TVertex>& a, const std::vector<TVertex>& b);

// The home face and own entry index of a record.
struct THome {
  int Face, Entry;
};
THome HomeOf(const TMeshTriangle* record);

// A direction in double precision.
struct TDirection {
  double X, Y, Z;
};

// The outward unit vector at azimuth and elevation in degrees.
TDirection Direction(double azimuthDegrees, double elevationDegrees);

// The direction d turned about +x by angle (radians).
TDirection TurnedAboutX(const TDirection& d, double angle);

// The distance of point p from the line through the origin along unit a.
double OffAxis(const TVertex& p, const TDirection& a);
