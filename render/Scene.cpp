// One frame of the puzzle: camera, view rotation, the spin step, the turn
// step, then every triangle in the colour of its sticker, the sticker
// outlines and the three axes. Immediate mode, one glBegin/glEnd per
// primitive, so that selection names can be loaded between any two of them.
// The selection pass departs from that on purpose: it takes neither step,
// and it draws each primitive with glDrawArrays from a client array instead
// (see DrawPrimitive).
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

// Mesa's selection mode (22.3, llvmpipe and softpipe alike) keeps a
// reference to the vertex buffer of every draw it is given, and immediate
// mode draws from a buffer Mesa replaces whenever it is full: after each pick
// the buffer then in use was never freed, about 30 kB a pick (some 70 kB
// when frames are drawn between the picks). Vertices in client memory are
// read without a buffer, so the selection pass draws the same primitives, in
// the same order and between the same name loads, from client arrays rather
// than between glBegin and glEnd; it keeps no memory. The vertex array is
// enabled once for the whole pass (DrawScene). Normal frames stay in
// immediate mode.
void DrawPrimitive(GLenum mode, const TVertex* vertices, GLsizei count) {
  if (!PickMode) {
    glBegin(mode);
    for (GLsizei i = 0; i < count; ++i) glVertex3f(vertices[i].X, vertices[i].Y, vertices[i].Z);
    glEnd();
    return;
  }
  glVertexPointer(3, GL_FLOAT, sizeof(TVertex), vertices);
  glDrawArrays(mode, 0, count);
}

void DrawTriangle(const TMeshTriangle& t, const TGLColour& c) {
  glColor3f(c.R, c.G, c.B);
  const TVertex corners[] = {t.V1, t.V2, t.V3};
  DrawPrimitive(GL_TRIANGLES, corners, 3);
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

TVertex OutlineVertex(const TVertex& v) {
  return {static_cast<float>(v.X * OutlineScale), static_cast<float>(v.Y * OutlineScale),
          static_cast<float>(v.Z * OutlineScale)};
}

// The first edge of the face's last three own triangles and of its layer
// triangles, pushed slightly outwards so that it lies on the stickers.
void DrawOutlines(int face) {
  const auto& triangles = FaceTriangles[face];
  for (std::size_t i = FirstOutlinedEntry; i < triangles.size(); ++i) {
    glColor3f(0.0f, 0.0f, 0.0f);
    const TVertex ends[] = {OutlineVertex(triangles[i]->V1), OutlineVertex(triangles[i]->V2)};
    DrawPrimitive(GL_LINE_STRIP, ends, 2);
  }
}

void DrawAxes() {
  const float a = AxisHalfLength;
  glColor3f(1.0f, 1.0f, 1.0f);
  const TVertex ends[] = {{-a, 0.0f, 0.0f}, {a, 0.0f, 0.0f},  {0.0f, -a, 0.0f},
                          {0.0f, a, 0.0f},  {0.0f, 0.0f, -a}, {0.0f, 0.0f, a}};
  DrawPrimitive(GL_LINES, ends, 6);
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
  // The selection pass tests the picture on screen: it moves nothing, so a
  // press on a spinning puzzle picks what the user sees and the spin keeps
  // its pace (a pick comes only between turns, when a turn step is nothing).
  if (!PickMode) SpinAll(1.0f, 0.0f, 0.0f, SpinStep);
  glScaled(ViewScale, ViewScale, ViewScale);
  if (!PickMode) AdvanceTurn();
  const TStickerColours& colours = StickerColours();
  if (PickMode) glEnableClientState(GL_VERTEX_ARRAY);
  for (int face = 1; face <= FaceCount; ++face) {
    DrawStickers(face, colours);
    DrawOutlines(face);
  }
  if (PickMode) glDisableClientState(GL_VERTEX_ARRAY);
  // The pick takes the nearest hit under the pointer, and the axes stand in
  // front of the solid where they leave it, over centres that stay in plain
  // sight (the white axes cross face 7's white centre): they are not drawn
  // for selection.
  if (!PickMode) DrawAxes();
  glFlush();
}
