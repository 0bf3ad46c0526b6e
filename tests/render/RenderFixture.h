// The fixture of the drawing and picking tests: an offscreen 800 x 600
// context set up as the rendering window sets it up at start-up, the mesh
// built once per process and put back to its built coordinates before every
// test, the puzzle solved, the view and the turn at their start values.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "mesh/Mesh.h"
#include "puzzle/Puzzle.h"
#include "tests/mesh/MeshTestSupport.h"

struct TRgbPixel {
  uint8_t R, G, B;
  bool operator==(const TRgbPixel& o) const { return R == o.R && G == o.G && B == o.B; }
  bool operator!=(const TRgbPixel& o) const { return !(*this == o); }
};

std::ostream& operator<<(std::ostream& out, const TRgbPixel& p);

constexpr TRgbPixel Black{0, 0, 0};
constexpr TRgbPixel White{255, 255, 255};

TRgbPixel ColourPixel(const TColour& c);
// The pixel of colour index 1..12.
TRgbPixel IndexPixel(int colourIndex);

// A frame as read back, addressed like the client area: x to the right and
// y downwards from the top row.
struct TFrame {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Rgb;

  TRgbPixel At(int x, int y) const;
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
  // True when every pixel within radius (a square) has the colour of (x, y).
  bool IsInterior(int x, int y, int radius) const;
  int CountDifferences(const TFrame& other) const;
};

// A point of the frame in client coordinates.
struct TScreenPoint {
  double X, Y;
};

// Projected triangles: the area on screen that some mesh triangles cover.
struct TScreenArea {
  struct TTriangle {
    TScreenPoint A, B, C;
  };
  std::vector<TTriangle> Triangles;

  void Add(const TScreenArea& other);
  // For the centre of pixel (x, y): the distance to the nearest edge, negative
  // inside the area.
  double SignedDistance(int x, int y) const;
};

constexpr int FrameWidth = 800;
constexpr int FrameHeight = 600;

class RenderTest : public ::testing::Test {
 protected:

  void SetUp() override;

  // Draws one frame with DrawScene and reads it back.
  TFrame DrawFrame();
  static TFrame ReadFrame();

  // Makes the drawable clientWidth x clientHeight, sets the viewport and
  // projection for viewportWidth x viewportHeight, and tells picking the
  // client height.
  static void UseWindow(int clientWidth, int clientHeight, int viewportWidth, int viewportHeight);

  // Sets the view angles so that the centre of face points at the eye.
  static void LookAtFace(int face);

  // Where a model point lands in the last frame drawn.
  static TScreenPoint Project(const TVertex& v);
  // The triangles of sticker position of face, as the last frame drew them.
  static TScreenArea ProjectSticker(int face, int position);
};

TVertex Centroid(const TMeshTriangle& t);
