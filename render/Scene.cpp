// One frame of the puzzle: camera, view rotation, the spin step, the turn
// step, then every triangle in the colour of its sticker, the sticker
// outlines and the three axes. Immediate mode, one glBegin/glEnd per
// primitive, so that selection names can be loaded between any two of them.
#include <array>
#include <cstddef>

#include "mesh/Mesh.h"
#include "platform/GL.h"
#include "puzzle/Puzzle.h"
#include "render/Render.h"

float ViewAngleX = 0.0f;
float ViewAngleY = 0.0f;
float SpinStep = 0.0f;
float ViewScale = 1.0f;
bool PickMode = false;

namespace {

constexpr int TrianglesPerSector = 5;
constexpr int FirstOutlinedEntry = 22;
constexpr double OutlineScale = 1.005;
constexpr float AxisHalfLength = 7.0f;
constexpr double EyeDistance = 18.0;

struct TGLColour {
  float R, G, B;
};

TGLColour ToGLColour(const TColour& c) {
  return {static_cast<float>(c.Red / 255.0), static_cast<float>(c.Green / 255.0),
          static_cast<float>(c.Blue / 255.0)};
}

// The drawing colour of every byte value a sticker can hold, so that a frame
// looks colours up without a range check and never reads past FaceColours.
using TStickerColours = std::array<TGLColour, 256>;

TStickerColours MakeStickerColours() {
  TStickerColours colours;
  colours.fill(ToGLColour(UnknownStickerColour));
  for (int c = 1; c <= FaceCount; ++c) colours[c] = ToGLColour(FaceColours[c - 1]);
  return colours;
}

const TStickerColours& StickerColours() {
  static const TStickerColours colours = MakeStickerColours();
  return colours;
}

void DrawTriangle(const TMeshTriangle& t, const TGLColour& c) {
  glColor3f(c.R, c.G, c.B);
  glBegin(GL_TRIANGLES);
  glVertex3f(t.V1.X, t.V1.Y, t.V1.Z);
  glVertex3f(t.V2.X, t.V2.Y, t.V2.Z);
  glVertex3f(t.V3.X, t.V3.Y, t.V3.Z);
  glEnd();
}

// The centre triangles carry the face's name in selection, every ring
// triangle the ring name.
void DrawStickers(int face, const TStickerColours& colours) {
  const auto& triangles = FaceTriangles[face];
  const uint8_t* sticker = &Stickers[StickerIndex(face, 1)];
  if (PickMode) glLoadName(face);
  const TGLColour& centre = colours[sticker[CentrePosition - 1]];
  for (int i = 0; i < OwnTriangleCount; i += TrianglesPerSector) DrawTriangle(*triangles[i], centre);
  for (int i = 1; i < OwnTriangleCount; ++i) {
    if (i % TrianglesPerSector == 0) continue;
    if (PickMode) glLoadName(RingPickName);
    DrawTriangle(*triangles[i], colours[sticker[StickerOfTriangle[i] - 1]]);
  }
}

void OutlineVertex(const TVertex& v) {
  glVertex3f(static_cast<float>(v.X * OutlineScale), static_cast<float>(v.Y * OutlineScale),
             static_cast<float>(v.Z * OutlineScale));
}

// The first edge of the face's last three own triangles and of its layer
// triangles, pushed slightly outwards so that it lies on the stickers.
void DrawOutlines(int face) {
  const auto& triangles = FaceTriangles[face];
  for (std::size_t i = FirstOutlinedEntry; i < triangles.size(); ++i) {
    glColor3f(0.0f, 0.0f, 0.0f);
    glBegin(GL_LINE_STRIP);
    OutlineVertex(triangles[i]->V1);
    OutlineVertex(triangles[i]->V2);
    glEnd();
  }
}

void DrawAxes() {
  const float a = AxisHalfLength;
  glColor3f(1.0f, 1.0f, 1.0f);
  glBegin(GL_LINES);
  glVertex3f(-a, 0.0f, 0.0f);
  glVertex3f(a, 0.0f, 0.0f);
  glVertex3f(0.0f, -a, 0.0f);
  glVertex3f(0.0f, a, 0.0f);
  glVertex3f(0.0f, 0.0f, -a);
  glVertex3f(0.0f, 0.0f, a);
  glEnd();
}

}  // namespace

void DrawScene() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The eye on -z looks at the origin with +x up the screen.
  gluLookAt(0.0, 0.0, -EyeDistance, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0);
  glRotatef(ViewAngleX, 1.0f, 0.0f, 0.0f);
  glRotatef(ViewAngleY, 0.0f, 1.0f, 0.0f);
  SpinAll(1.0f, 0.0f, 0.0f, SpinStep);
  glScaled(ViewScale, ViewScale, ViewScale);
  AdvanceTurn();
  const TStickerColours& colours = StickerColours();
  for (int face = 1; face <= FaceCount; ++face) {
    DrawStickers(face, colours);
    DrawOutlines(face);
  }
  DrawAxes();
  glFlush();
}
