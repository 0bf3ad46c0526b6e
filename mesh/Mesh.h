// The puzzle's triangle geometry: 300 flat triangles around the origin, held
// in 12 face lists. List f starts with face f's own 25 triangles (its 11
// stickers) and goes on with references to the 30 neighbouring triangles that
// travel with face f's layer. The records are created once by BuildMesh and
// only rotated in place afterwards. Coordinates are stored as singles;
// arithmetic is done in double precision and rounded where it is stored.
#pragma once

#include <array>
#include <vector>

struct TVertex {
  float X, Y, Z;
};

struct TRgb {
  float R, G, B;
};

struct TMeshTriangle {
  TVertex V1, V2, V3;
  TRgb HomeColour;  // set by BuildMesh, never read for drawing
};

constexpr int OwnTriangleCount = 25;
constexpr int LayerTriangleCount = 30;
constexpr int MeshTriangleCount = 300;

// StickerOfTriangle[i] is the sticker position (1..11) that own triangle i
// (0..24) of a face belongs to: in each fifth of the face, the centre part
// (position 11), the two halves of corner 2k + 1, the two halves of edge 2k + 2.
inline constexpr int StickerOfTriangle[OwnTriangleCount] = {
    11, 1, 1, 2, 2, 11, 3, 3, 4, 4, 11, 5, 5, 6, 6, 11, 7, 7, 8, 8, 11, 9, 9, 10, 10};

// FaceTriangles[f] for f = 1..12; entry 0 is unused.
extern std::array<std::vector<TMeshTriangle*>, 13> FaceTriangles;

constexpr float FaceHeight = 2.568f;
constexpr float CentreRadius = 0.679f;
constexpr float RimRadius = 1.95f;
constexpr float SectorStep = 1.2566371f;
constexpr float HalfSectorStep = 0.62831855f;
constexpr float FaceTilt = 1.1082841f;
constexpr float BuildSpin = 1.256f;
constexpr float TouchDistance = 0.4f;

// A layer turn step, in degrees.
constexpr double TurnStep = 6.0;

// PreTurn[f]: the turn about z (k x 72 degrees) that, followed by the tilt,
// carries face f's home axis onto the z axis; 0 and unused for faces 1 and 7.
extern const std::array<float, 13> PreTurn;

constexpr bool IsMeshFace(int face) { return face >= 1 && face <= 12; }

// Construction. ClearMesh empties the 12 lists and the record pool;
// BuildFirstFace appends face 1's 25 triangles as first built, before any
// spin. BuildMesh does both first, so every call builds a fresh mesh.
void ClearMesh();
void BuildFirstFace();
void AddTriangle(int face, const TVertex& v1, const TVertex& v2, const TVertex& v3);
void CopyFace(int source, int target);
void BuildMesh();
bool TrianglesTouch(const TMeshTriangle& a, const TMeshTriangle& b);
void CollectLayer(int face);

// Rotations about the origin. Exactly one weight is 1 in every call; the
// angle is in radians.
void RotateInPlane(float& u, float& v, float angle);
void RotateLayer(int face, float weightYZ, float weightXZ, float weightXY, float angle);
void RotateFaceOwn(int face, float weightYZ, float weightXZ, float weightXY, float angle);
// Turns every record once (the own entries of all 12 lists). A spin about x
// alone also adds the angle applied to AppliedSpinX.
void SpinAll(float weightYZ, float weightXZ, float weightXY, float angle);

// Turns face's layer (all 55 entries of its list) by steps x 6 degrees about
// the face's axis as the spin has carried it, counter-clockwise seen from
// outside for positive steps. Faces outside 1..12 are ignored.
void TurnLayerGeometry(int face, float steps);

// The spin about the x axis that SpinAll has applied since the build, in
// radians, wrapped to (-pi, pi]; BuildMesh sets it to 0. Spins about y or z
// after the build are not tracked (only the build uses them).
extern double AppliedSpinX;
