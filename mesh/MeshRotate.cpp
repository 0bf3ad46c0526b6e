// Rotations of the mesh about the origin: coordinate pairs, face lists, the
// spin of the whole puzzle and the turn of one face's layer.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "mesh/Mesh.h"
#include "mesh/Single.h"

namespace {

constexpr double Pi = 3.14159265358979323846;

// Worked out by the compiler, whose constant folding rounds exactly.
constexpr float PreTurnOf(int k) { return static_cast<float>(k * 2.0 * Pi / 5.0); }

// One plane rotation with its cosine and sine, evaluated once per pass.
struct TPlaneTurn {
  float Angle;
  double Cos, Sin;
};

TPlaneTurn MakePlaneTurn(float angle) {
  return {angle, std::cos(double(angle)), std::sin(double(angle))};
}

// Both results come from the old values in double and are stored as singles.
void TurnPair(float& u, float& v, const TPlaneTurn& turn) {
  const double u0 = u;
  const double v0 = v;
  u = Single(u0 * turn.Cos - v0 * turn.Sin);
  v = Single(u0 * turn.Sin + v0 * turn.Cos);
}

// The pair (U, V) of all three vertices of a triangle. An angle of 0 leaves
// the coordinates as they are, bit for bit.
void TurnTriangle(TMeshTriangle& triangle, float TVertex::*u, float TVertex::*v,
                  const TPlaneTurn& turn) {
  if (turn.Angle == 0.0f) return;
  for (TVertex* vertex : {&triangle.V1, &triangle.V2, &triangle.V3})
    TurnPair(vertex->*u, vertex->*v, turn);
}

// Entries 0..count-1 of the face's list: per triangle first (x, y), then
// (x, z), then (y, z), each pair by its weighted angle rounded to single.
void RotateEntries(int face, size_t count, float weightYZ, float weightXZ, float weightXY,
                   float angle) {
  if (!IsMeshFace(face)) return;
  const TPlaneTurn xy = MakePlaneTurn(Single(double(angle) * weightXY));
  const TPlaneTurn xz = MakePlaneTurn(Single(double(angle) * weightXZ));
  const TPlaneTurn yz = MakePlaneTurn(Single(double(angle) * weightYZ));
  std::vector<TMeshTriangle*>& list = FaceTriangles[face];
  count = std::min(count, list.size());
  for (size_t i = 0; i < count; ++i) {
    TurnTriangle(*list[i], &TVertex::X, &TVertex::Y, xy);
    TurnTriangle(*list[i], &TVertex::X, &TVertex::Z, xz);
    TurnTriangle(*list[i], &TVertex::Y, &TVertex::Z, yz);
  }
}

double WrappedAngle(double angle) {
  const double wrapped = std::remainder(angle, 2 * Pi);
  return wrapped <= -Pi ? wrapped + 2 * Pi : wrapped;
}

// The layer of face about the face's home axis by t, in the home geometry:
// the axis is carried onto z, the layer turned about z and carried back.
void TurnAboutHomeAxis(int face, float t) {
  if (face == 1 || face == 7) {
    RotateLayer(face, 0, 0, 1, t);
    return;
  }
  const float p = PreTurn[face];
  RotateLayer(face, 0, 0, 1, p);
  RotateLayer(face, 0, 1, 0, -FaceTilt);
  RotateLayer(face, 0, 0, 1, HalfSectorStep);
  RotateLayer(face, 0, 0, 1, t);
  RotateLayer(face, 0, 0, 1, -HalfSectorStep);
  RotateLayer(face, 0, 1, 0, FaceTilt);
  RotateLayer(face, 0, 0, 1, -p);
}

}  // namespace

const std::array<float, 13> PreTurn = {
    0.0f,          0.0f,          PreTurnOf(1), PreTurnOf(2), PreTurnOf(3),
    PreTurnOf(4),  PreTurnOf(5),  0.0f,         PreTurnOf(3), PreTurnOf(4),
    PreTurnOf(5),  PreTurnOf(6),  PreTurnOf(7)};

void RotateInPlane(float& u, float& v, float angle) {
  if (angle == 0.0f) return;
  TurnPair(u, v, MakePlaneTurn(angle));
}

void RotateLayer(int face, float weightYZ, float weightXZ, float weightXY, float angle) {
  RotateEntries(face, SIZE_MAX, weightYZ, weightXZ, weightXY, angle);
}

void RotateFaceOwn(int face, float weightYZ, float weightXZ, float weightXY, float angle) {
  RotateEntries(face, OwnTriangleCount, weightYZ, weightXZ, weightXY, angle);
}

// Every record is an own entry of exactly one list, so each turns once. A
// spin about x alone is added to AppliedSpinX, by the angle actually applied.
void SpinAll(float weightYZ, float weightXZ, float weightXY, float angle) {
  for (int face = 1; face <= 12; ++face)
    RotateFaceOwn(face, weightYZ, weightXZ, weightXY, angle);
  if (weightXZ == 0.0f && weightXY == 0.0f)
    AppliedSpinX = WrappedAngle(AppliedSpinX + Single(double(angle) * weightYZ));
}

// The home axis does not follow the spin, but the layer does: undoing the
// spin first and applying it again afterwards turns the layer about the axis
// as the spin has carried it. With no spin applied both passes change nothing.
void TurnLayerGeometry(int face, float steps) {
  if (!IsMeshFace(face)) return;
  const double sense = face <= 6 ? double(steps) : -double(steps);
  const float t = Single(sense * TurnStep * Pi / 180.0);
  const float spin = Single(AppliedSpinX);
  RotateLayer(face, 1, 0, 0, -spin);
  TurnAboutHomeAxis(face, t);
  RotateLayer(face, 1, 0, 0, spin);
}
