// Building the mesh: face 1 sector by sector, the ring of faces 2..6 as tilted
// copies of it, faces 7..12 as mirror images of those, then the layer lists.

#include <algorithm>
#include <cmath>

#include "mesh/Mesh.h"
#include "mesh/Single.h"
#include "puzzle/Puzzle.h"

namespace {

constexpr int ListLength = OwnTriangleCount + LayerTriangleCount;

// Every record lives here for the whole run. The lists point into this pool,
// so references stay valid and nothing is allocated per record.
std::array<TMeshTriangle, MeshTriangleCount> Records;
int RecordsUsed = 0;

// A point of face 1's plane at radius r in direction phi, rounded to single.
TVertex OnCircle(float radius, double phi) {
  return {Single(radius * std::cos(phi)), Single(radius * std::sin(phi)), FaceHeight};
}

// An unrounded point of face 1's plane.
struct TPlanePoint {
  double X, Y;
};

// from + (to - from) * n / 3, the factor applied as a multiplication by n
// followed by a division by 3.
TPlanePoint Thirds(const TVertex& from, const TVertex& to, int n) {
  return {from.X + (double(to.X) - from.X) * n / 3, from.Y + (double(to.Y) - from.Y) * n / 3};
}

TVertex Rounded(const TPlanePoint& p) { return {Single(p.X), Single(p.Y), FaceHeight}; }

// The fourth corner of the parallelogram on a, apex, b: 2 * M - apex, with
// the midpoint M of the unrounded a and b rounded to single first.
TVertex OppositeCorner(const TPlanePoint& a, const TPlanePoint& b, const TVertex& apex) {
  const float midX = Single((a.X + b.X) / 2);
  const float midY = Single((a.Y + b.Y) / 2);
  return {Single(2.0 * midX - apex.X), Single(2.0 * midY - apex.Y), FaceHeight};
}

// Sector k of face 1 with its first rim corner in direction theta: a fifth of
// the centre sticker, the corner sticker at theta and the edge sticker after it.
void AddSector(float theta) {
  const double step = SectorStep;
  const TVertex centre{0.0f, 0.0f, FaceHeight};
  const TVertex previous = OnCircle(RimRadius, theta - step);
  const TVertex corner = OnCircle(RimRadius, theta);
  const TVertex next = OnCircle(RimRadius, theta + step);
  const TVertex afterNext = OnCircle(RimRadius, theta + 2 * step);
  const TPlanePoint q = Thirds(previous, corner, 2);
  const TPlanePoint r = Thirds(corner, next, 1);
  const TPlanePoint s = Thirds(corner, next, 2);
  const TPlanePoint t = Thirds(next, afterNext, 1);
  const TVertex d = OppositeCorner(q, r, corner);
  const TVertex e = OppositeCorner(s, t, next);
  AddTriangle(1, centre, OnCircle(CentreRadius, theta), OnCircle(CentreRadius, theta - step));
  AddTriangle(1, Rounded(q), corner, Rounded(r));
  AddTriangle(1, Rounded(q), d, Rounded(r));
  AddTriangle(1, Rounded(r), d, Rounded(s));
  AddTriangle(1, e, d, Rounded(s));
}

// A copy of face 1, turned half a sector about z and tilted down into the ring.
void PlaceRingFace(int face) {
  CopyFace(1, face);
  RotateLayer(face, 0, 0, 1, HalfSectorStep);
  RotateLayer(face, 0, 1, 0, FaceTilt);
}

// Faces 2..6 around face 1; the whole mesh built so far turns by BuildSpin
// about z before each of faces 3..6 is copied from the turned face 1.
void PlaceRingFaces() {
  PlaceRingFace(2);
  for (int face = 3; face <= 6; ++face) {
    SpinAll(0, 0, 1, BuildSpin);
    PlaceRingFace(face);
  }
}

// Face f (7..12) is face f - 6 mirrored in the plane z = 0 and turned half a
// sector about z; the vertex order is kept, so its ring runs the other way.
void PlaceMirroredFaces() {
  for (int face = 7; face <= 12; ++face) {
    CopyFace(face - 6, face);
    for (TMeshTriangle* triangle : FaceTriangles[face]) {
      triangle->V1.Z = -triangle->V1.Z;
      triangle->V2.Z = -triangle->V2.Z;
      triangle->V3.Z = -triangle->V3.Z;
    }
    RotateLayer(face, 0, 0, 1, HalfSectorStep);
  }
}

void SetHomeColours() {
  for (int face = 1; face <= 12; ++face) {
    const TColour& c = FaceColours[face - 1];
    const TRgb colour{Single(c.Red / 255.0), Single(c.Green / 255.0), Single(c.Blue / 255.0)};
    for (TMeshTriangle* triangle : FaceTriangles[face]) triangle->HomeColour = colour;
  }
}

int OwnCount(int face) {
  return std::min(static_cast<int>(FaceTriangles[face].size()), OwnTriangleCount);
}

bool TouchesOwnTriangle(int face, const TMeshTriangle& triangle) {
  for (int i = 0; i < OwnCount(face); ++i)
    if (TrianglesTouch(*FaceTriangles[face][i], triangle)) return true;
  return false;
}

double SummedDistance(const TVertex& a, const TVertex& b) {
  return std::fabs(double(a.X) - b.X) + std::fabs(double(a.Y) - b.Y) +
         std::fabs(double(a.Z) - b.Z);
}

}  // namespace

void ClearMesh() {
  for (std::vector<TMeshTriangle*>& list : FaceTriangles) {
    list.clear();
    list.reserve(ListLength);
  }
  RecordsUsed = 0;
  AppliedSpinX = 0.0;
}

// Ignored for a face outside 1..12 and once all records are in use.
void AddTriangle(int face, const TVertex& v1, const TVertex& v2, const TVertex& v3) {
  if (!IsMeshFace(face) || RecordsUsed == MeshTriangleCount) return;
  TMeshTriangle& record = Records[RecordsUsed++];
  record = TMeshTriangle{v1, v2, v3, TRgb{0.0f, 0.0f, 0.0f}};
  FaceTriangles[face].push_back(&record);
}

void CopyFace(int source, int target) {
  if (!IsMeshFace(source)) return;
  const size_t count = FaceTriangles[source].size();
  for (size_t i = 0; i < count; ++i) {
    const TMeshTriangle triangle = *FaceTriangles[source][i];
    AddTriangle(target, triangle.V1, triangle.V2, triangle.V3);
  }
}

void BuildFirstFace() {
  float theta = 0.0f;
  for (int sector = 0; sector < 5; ++sector) {
    AddSector(theta);
    theta = Single(double(theta) + SectorStep);
  }
}

void BuildMesh() {
  ClearMesh();
  BuildFirstFace();
  PlaceRingFaces();
  PlaceMirroredFaces();
  SetHomeColours();
  for (int face = 1; face <= 12; ++face) CollectLayer(face);
}

bool TrianglesTouch(const TMeshTriangle& a, const TMeshTriangle& b) {
  for (const TVertex* u : {&a.V1, &a.V2, &a.V3})
    for (const TVertex* v : {&b.V1, &b.V2, &b.V3})
      if (SummedDistance(*u, *v) < TouchDistance) return true;
  return false;
}

// Appends, in face and entry order, every own triangle of another face that
// touches one of face's own triangles.
void CollectLayer(int face) {
  if (!IsMeshFace(face)) return;
  for (int other = 1; other <= 12; ++other) {
    if (other == face) continue;
    for (int j = 0; j < OwnCount(other); ++j) {
      TMeshTriangle* candidate = FaceTriangles[other][j];
      if (TouchesOwnTriangle(face, *candidate)) FaceTriangles[face].push_back(candidate);
    }
  }
}
