/*
 * Puts the renderer's global state into a known condition, draws offscreen, and gives pixels and
 * projected mesh geometry in the same client coordinates so that tests can compare them. The
 * context and the mesh are made once and shared by later tests; what a test changes in vertices,
 * view, turn or stickers is put back by the next SetUp. Project and ProjectSticker use the
 * matrices GL holds at the time, so a frame with the wanted view must be drawn first.
 */
#include "tests/render/RenderFixture.h"

#include <cmath>
#include <ostream>
#include <string>

#include "platform/GL.h"
#include "render/Render.h"
#include "tests/support/OffscreenGL.h"

namespace {

std::vector<TMeshTriangle> BuiltMesh;  // the own entries of faces 1..12, as built

// FAIL leaves only this function, with opened still false and BuiltMesh empty. SetUp checks for
// the empty mesh to stop the test, and the next test tries again.
void OpenContextAndMesh() {
  static bool opened = false;
  if (opened) return;
  std::string error;
  if (!OpenOffscreenGL(FrameWidth, FrameHeight, error))
    FAIL() << "no offscreen OpenGL context: " << error;
  BuildMesh();
  for (int face = 1; face <= FaceCount; ++face)
    for (int entry = 0; entry < OwnTriangleCount; ++entry)
      BuiltMesh.push_back(*FaceTriangles[face][entry]);
  opened = true;
}

// Writes the values back into the existing records in the order they were saved, so the pointers
// in FaceTriangles stay as they are. Spin moves the vertices themselves, so AppliedSpinX has to
// return to zero together with them.
void RestoreBuiltMesh() {
  auto built = BuiltMesh.begin();
  for (int face = 1; face <= FaceCount; ++face)
    for (int entry = 0; entry < OwnTriangleCount; ++entry) *FaceTriangles[face][entry] = *built++;
  AppliedSpinX = 0.0;
}

double Degrees(double radians) { return radians * 180.0 / Pi; }

}  // namespace

std::ostream& operator<<(std::ostream& out, const TRgbPixel& p) {
  return out << "(" << int(p.R) << ", " << int(p.G) << ", " << int(p.B) << ")";
}

TRgbPixel ColourPixel(const TColour& c) { return {c.Red, c.Green, c.Blue}; }

TRgbPixel IndexPixel(int colourIndex) { return ColourPixel(FaceColours[colourIndex - 1]); }

TRgbPixel TFrame::At(int x, int y) const {
  // Rows are stored bottom first, so y is flipped: in an 800 x 600 frame, (0, 0) starts at byte
  // 599 * 800 * 3 = 1437600.
  const size_t at = (static_cast<size_t>(Height - 1 - y) * Width + x) * 3;
  return {Rgb[at], Rgb[at + 1], Rgb[at + 2]};
}

// The point (x, y) itself must lie in the frame; a square reaching past the border gives false.
bool TFrame::IsInterior(int x, int y, int radius) const {
  const TRgbPixel centre = At(x, y);
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (!Contains(x + dx, y + dy) || At(x + dx, y + dy) != centre) return false;
  return true;
}

int TFrame::CountDifferences(const TFrame& other) const {
  int differences = 0;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) differences += At(x, y) != other.At(x, y);
  return differences;
}

void RenderTest::SetUp() {
  OpenContextAndMesh();
  ASSERT_FALSE(BuiltMesh.empty());
  RestoreBuiltMesh();
  UseWindow(FrameWidth, FrameHeight, FrameWidth, FrameHeight);
  ApplyWindowGLState();
  ViewAngleX = 0.0f;
  ViewAngleY = 0.0f;
  SpinStep = 0.0f;
  ViewScale = 1.0f;
  PickMode = false;
  Dragging = false;
  ActiveTurnFace = 0;
  TurnDegreesLeft = 0;
  ResetStickers();
}

TFrame RenderTest::DrawFrame() {
  DrawScene();
  return ReadFrame();
}

TFrame RenderTest::ReadFrame() {
  return {OffscreenWidth(), OffscreenHeight(), ReadOffscreenPixels()};
}

void RenderTest::UseWindow(int clientWidth, int clientHeight, int viewportWidth,
                           int viewportHeight) {
  std::string error;
  if (clientWidth != OffscreenWidth() || clientHeight != OffscreenHeight()) {
    ASSERT_TRUE(ResizeOffscreenGL(clientWidth, clientHeight, error)) << error;
  }
  ApplyWindowProjection(viewportWidth, viewportHeight);
  PickClientHeight = clientHeight;
}

// For a centre at (5, 0, 0), aboutY is -90 degrees, which brings it to z = 5, and aboutX is then
// -180 degrees, which takes it to z = -5.
void RenderTest::LookAtFace(int face) {
  const TVertex c = FaceTriangles[face][0]->V1;
  // About y first: bring the centre into the y-z plane.
  const double aboutY = std::atan2(-c.X, c.Z);
  const double z = -c.X * std::sin(aboutY) + c.Z * std::cos(aboutY);
  // Then about x: turn it onto -z, towards the eye.
  const double aboutX = -Pi / 2 - std::atan2(z, c.Y);
  ViewAngleX = static_cast<float>(Degrees(aboutX));
  ViewAngleY = static_cast<float>(Degrees(aboutY));
}

TScreenPoint RenderTest::Project(const TVertex& v) {
  GLdouble modelView[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble x = 0, y = 0, z = 0;
  gluProject(v.X, v.Y, v.Z, modelView, projection, viewport, &x, &y, &z);
  // gluProject counts y from the bottom, the frame from the top.
  return {x, OffscreenHeight() - y};
}

TScreenArea RenderTest::ProjectSticker(int face, int position) {
  TScreenArea area;
  for (int entry = 0; entry < OwnTriangleCount; ++entry) {
    if (StickerOfTriangle[entry] != position) continue;
    const TMeshTriangle& t = *FaceTriangles[face][entry];
    area.Triangles.push_back({Project(t.V1), Project(t.V2), Project(t.V3)});
  }
  return area;
}

void TScreenArea::Add(const TScreenArea& other) {
  Triangles.insert(Triangles.end(), other.Triangles.begin(), other.Triangles.end());
}

namespace {

// Clamping t keeps the nearest point on the segment: for a = (0, 0), b = (10, 0), p = (13, 4), t
// drops from 1.3 to 1 and the distance is 5. The ends must differ, since the squared length is the
// divisor.
double SegmentDistance(TScreenPoint p, TScreenPoint a, TScreenPoint b) {
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  double t = ((p.X - a.X) * dx + (p.Y - a.Y) * dy) / (dx * dx + dy * dy);
  t = t < 0 ? 0 : t > 1 ? 1 : t;
  return std::hypot(p.X - a.X - t * dx, p.Y - a.Y - t * dy);
}

// The three cross products share a sign inside the triangle; both signs are accepted because the
// winding on screen may be either.
double SignedDistance(const TScreenArea::TTriangle& t, TScreenPoint p) {
  const double edge = std::fmin(SegmentDistance(p, t.A, t.B),
                                std::fmin(SegmentDistance(p, t.B, t.C), SegmentDistance(p, t.C, t.A)));
  auto side = [&](TScreenPoint u, TScreenPoint v) {
    return (v.X - u.X) * (p.Y - u.Y) - (v.Y - u.Y) * (p.X - u.X);
  };
  const double s1 = side(t.A, t.B), s2 = side(t.B, t.C), s3 = side(t.C, t.A);
  const bool inside = (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
  return inside ? -edge : edge;
}

}  // namespace

// Taking the minimum makes the area a union, where lying inside one triangle is enough. Edges
// between adjoining triangles still count as edges, and an empty area gives 1e9.
double TScreenArea::SignedDistance(int x, int y) const {
  double nearest = 1e9;
  for (const TTriangle& t : Triangles) nearest = std::fmin(nearest, ::SignedDistance(t, {x + 0.5, y + 0.5}));
  return nearest;
}

TVertex Centroid(const TMeshTriangle& t) {
  return {(t.V1.X + t.V2.X + t.V3.X) / 3, (t.V1.Y + t.V2.Y + t.V3.Y) / 3,
          (t.V1.Z + t.V2.Z + t.V3.Z) / 3};
}
