/*
 * Gives the mesh tests their measuring tools: copies of all records, comparisons between such
 * copies, sticker outlines, and reference geometry computed in double independently of the mesh
 * code. AllRecords fixes the order that snapshots, their restoring and LargestChange share, so
 * index r means the same record in each as long as the lists are not rebuilt differently in
 * between. The geometry helpers read the global FaceTriangles as it stands at the call.
 */
#include "tests/mesh/MeshTestSupport.h"

#include <algorithm>
#include <cmath>

std::vector<TMeshTriangle*> AllRecords() {
  std::vector<TMeshTriangle*> records;
  for (int face = 1; face <= 12; ++face) {
    const std::vector<TMeshTriangle*>& list = FaceTriangles[face];
    // Only own entries are taken, so a record that also stands in other faces' lists is collected
    // once. The minimum keeps short lists, built by hand in a test, within bounds.
    records.insert(records.end(), list.begin(),
                   list.begin() + std::min<size_t>(list.size(), OwnTriangleCount));
  }
  return records;
}

TSnapshot TakeSnapshot() {
  TSnapshot snapshot;
  for (const TMeshTriangle* record : AllRecords()) snapshot.push_back(*record);
  return snapshot;
}

void RestoreSnapshot(const TSnapshot& snapshot) {
  const std::vector<TMeshTriangle*> records = AllRecords();
  // Writes through the pointers, so the lists go on sharing the same records; the whole record is
  // copied, its colour included.
  for (size_t r = 0; r < records.size() && r < snapshot.size(); ++r) *records[r] = snapshot[r];
}

// Any index other than 0 or 1 yields V3. The reference points into the triangle and lives no
// longer than it does.
const TVertex& VertexOf(const TMeshTriangle& triangle, int i) {
  return i == 0 ? triangle.V1 : i == 1 ? triangle.V2 : triangle.V3;
}

// The snapshot must hold at least as many records as the mesh has now, since it is indexed by the
// mesh's count. The result is the largest difference on a single axis, not a distance.
double LargestChange(const TSnapshot& before) {
  const std::vector<TMeshTriangle*> now = AllRecords();
  double largest = 0;
  for (size_t r = 0; r < now.size(); ++r)
    for (int i = 0; i < 3; ++i) {
      const TVertex& a = VertexOf(*now[r], i);
      const TVertex& b = VertexOf(before[r], i);
      largest = std::max({largest, std::fabs(double(a.X) - b.X), std::fabs(double(a.Y) - b.Y),
                          std::fabs(double(a.Z) - b.Z)});
    }
  return largest;
}

// Compares the sign bits as well, because +0 equals -0; colours play no part.
bool SameBits(const TMeshTriangle& a, const TMeshTriangle& b) {
  for (int i = 0; i < 3; ++i) {
    const TVertex& u = VertexOf(a, i);
    const TVertex& v = VertexOf(b, i);
    if (std::signbit(u.X) != std::signbit(v.X) || std::signbit(u.Y) != std::signbit(v.Y) ||
        std::signbit(u.Z) != std::signbit(v.Z) || u.X != v.X || u.Y != v.Y || u.Z != v.Z)
      return false;
  }
  return true;
}

double Distance(const TVertex& a, const TVertex& b) {
  return std::hypot(double(a.X) - b.X, double(a.Y) - b.Y, double(a.Z) - b.Z);
}

std::vector<TVertex> StickerCorners(int face, int position) {
  std::vector<TVertex> corners;
  for (int entry = 0; entry < OwnTriangleCount; ++entry) {
    if (StickerOfTriangle[entry] != position) continue;
    for (int i = 0; i < 3; ++i) {
      const TVertex& v = VertexOf(*FaceTriangles[face][entry], i);
      // Triangles of one sticker repeat their common corners, and rounding may part the copies
      // slightly, so points closer than 1e-5 count as one.
      const bool known = std::any_of(corners.begin(), corners.end(),
                                     [&](const TVertex& c) { return Distance(c, v) < 1e-5; });
      if (!known) corners.push_back(v);
    }
  }
  return corners;
}

namespace {
// An empty first set gives 0; an empty second set gives infinity as soon as the first has a point.
double FarthestFromSet(const std::vector<TVertex>& from, const std::vector<TVertex>& to) {
  double farthest = 0;
  for (const TVertex& a : from) {
    double nearest = INFINITY;
    for (const TVertex& b : to) nearest = std::min(nearest, Distance(a, b));
    farthest = std::max(farthest, nearest);
  }
  return farthest;
}
}  // namespace

double SetDistance(const std::vector<TVertex>& a, const std::vector<TVertex>& b) {
  // One direction is not enough: a single point that is also in a larger set is at distance 0 from
  // it, while the larger set's other points may lie far away.
  return std::max(FarthestFromSet(a, b), FarthestFromSet(b, a));
}

// Matches by address among own entries only, so a shared record is reported at its home face. A
// record not found gives {0, -1}; each list must hold at least OwnTriangleCount entries.
THome HomeOf(const TMeshTriangle* record) {
  for (int face = 1; face <= 12; ++face)
    for (int entry = 0; entry < OwnTriangleCount; ++entry)
      if (FaceTriangles[face][entry] == record) return {face, entry};
  return {0, -1};
}

TDirection Direction(double azimuthDegrees, double elevationDegrees) {
  const double az = azimuthDegrees * Pi / 180, el = elevationDegrees * Pi / 180;
  return {std::cos(el) * std::cos(az), std::cos(el) * std::sin(az), std::sin(el)};
}

TDirection TurnedAboutX(const TDirection& d, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {d.X, d.Y * c - d.Z * s, d.Y * s + d.Z * c};
}

double OffAxis(const TVertex& p, const TDirection& a) {
  // The length of the cross product of p and a, which is the distance only while a has length 1.
  // For p = (3, 4, 7) and the z axis it is hypot(4, -3, 0) = 5.
  return std::hypot(p.Y * a.Z - p.Z * a.Y, p.Z * a.X - p.X * a.Z, p.X * a.Y - p.Y * a.X);
}

TCameraSight SeenByTheCamera(const TVertex& p, double viewAngleX, double viewAngleY, int width,
                             int height) {
  const double b = viewAngleY * Pi / 180, a = viewAngleX * Pi / 180;
  // About y, then about x, both counter-clockwise looking down the axis.
  const double x1 = p.X * std::cos(b) + p.Z * std::sin(b);
  const double z1 = -p.X * std::sin(b) + p.Z * std::cos(b);
  const double x = x1;
  const double y = p.Y * std::cos(a) - z1 * std::sin(a);
  const double z = p.Y * std::sin(a) + z1 * std::cos(a);
  constexpr double EyeZ = -18.0;
  const double depth = z - EyeZ;
  // For a point at the origin the depth is 18 and half the view is about 7.46 units high.
  const double halfHeight = depth * std::tan(22.5 * Pi / 180);  // at that depth
  const double halfWidth = halfHeight * width / height;
  const double fromOrigin = std::sqrt(x * x + y * y + z * z);
  const double toEye = std::sqrt(x * x + y * y + depth * depth);
  // The cosine between the point's direction from the origin and the way from it to the eye; at
  // the origin itself it has no value. The point (0, 0, -2.5) gives 1.
  const double facing = (x * -x + y * -y + z * (EyeZ - z)) / (fromOrigin * toEye);
  return {width / 2.0 * (1 + y / halfWidth), height / 2.0 * (1 - x / halfHeight), facing};
}
