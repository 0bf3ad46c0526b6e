// Helpers shared by the mesh, render, application and long-use tests:
// snapshots of every record, distances, sticker geometry, where a record
// lives, and where the program's camera shows a point.
#pragma once

#include <array>
#include <vector>

#include "mesh/Mesh.h"

constexpr double Pi = 3.14159265358979323846;

// Every record, as the own entries of lists 1..12 in order.
std::vector<TMeshTriangle*> AllRecords();

using TSnapshot = std::vector<TMeshTriangle>;
TSnapshot TakeSnapshot();
// Puts every record back to the snapshot's coordinates.
void RestoreSnapshot(const TSnapshot& snapshot);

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

// Where the program's fixed camera shows a model point, worked out from the
// camera's own terms rather than read back from GL, so that a picture test
// built on it fails when the drawing's camera differs: the eye at
// (0, 0, -18) looks at the origin with +x up the screen and +y to the right,
// through a 45-degree vertical field of view onto a width x height viewport.
// The view turns the point about y by viewAngleY first, then about x by
// viewAngleX (degrees), as a drag leaves them.
struct TCameraSight {
  double X, Y;    // pixels from the viewport's top left corner, y downwards
  double Facing;  // for a face's centre: the cosine between its outward
                  // direction and the direction to the eye (1: head on)
};
TCameraSight SeenByTheCamera(const TVertex& p, double viewAngleX = 0, double viewAngleY = 0,
                             int width = 800, int height = 600);
