// Draws the program's icon from the program's own mesh: the solved puzzle
// seen from a fixed direction, every sticker triangle that faces the viewer
// a flat polygon in its sticker's colour (a little darker the more it turns
// away), the sticker borders and the gaps between stickers in black.
//
//   make_icon svg        writes the scalable icon (SVG) to standard output
//   make_icon pam SIZE   writes a SIZE x SIZE RGBA picture (PAM) of the same
//                        drawing to standard output
//
// data/icon/make-icons.sh turns these into the committed icon files.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "mesh/Mesh.h"
#include "puzzle/Puzzle.h"

namespace {

// The icon is drawn on a square of this many units; the raster sizes scale it.
constexpr double Canvas = 256.0;
constexpr double Margin = 8.0;
constexpr double BorderWidth = 3.0;
// The view: turned about z, then tilted about x, so that three faces show well.
constexpr double TurnZ = 0.45;
constexpr double TiltX = -0.62;
constexpr std::array<double, 3> Light = {-0.35, 0.55, 0.76};

struct TPoint {
  double X, Y;
};

struct TVec {
  double X, Y, Z;
};

struct TRgb8 {
  int R, G, B;
};

struct TPolygon {
  std::vector<TPoint> Points;
  TRgb8 Colour;
};

struct TSegment {
  TPoint A, B;
};

struct TDrawing {
  TPolygon Body;  // the silhouette, in the border colour
  std::vector<TPolygon> Stickers;
  std::vector<TSegment> Borders;
};

TVec Viewed(const TVertex& v) {
  const double cz = std::cos(TurnZ), sz = std::sin(TurnZ);
  const double x = v.X * cz - v.Y * sz, y = v.X * sz + v.Y * cz;
  const double cx = std::cos(TiltX), sx = std::sin(TiltX);
  return {x, y * cx - v.Z * sx, y * sx + v.Z * cx};
}

TVec Cross(const TVec& a, const TVec& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

TVec Minus(const TVec& a, const TVec& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }

double Dot(const TVec& a, const TVec& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

// The outward unit normal of a triangle of the convex mesh around the origin.
TVec OutwardNormal(const std::array<TVec, 3>& t) {
  TVec n = Cross(Minus(t[1], t[0]), Minus(t[2], t[0]));
  const double length = std::sqrt(Dot(n, n));
  const double sign = Dot(n, t[0]) < 0 ? -1.0 : 1.0;
  return {sign * n.X / length, sign * n.Y / length, sign * n.Z / length};
}

TRgb8 Shaded(const TColour& c, const TVec& normal) {
  const TVec light{Light[0], Light[1], Light[2]};
  const double factor = 0.62 + 0.38 * std::max(0.0, Dot(normal, light));
  return {static_cast<int>(std::lround(c.Red * factor)), static_cast<int>(std::lround(c.Green * factor)),
          static_cast<int>(std::lround(c.Blue * factor))};
}

// Screen coordinates on the canvas: x to the right, y downwards.
struct TProjection {
  double Scale;
  TPoint operator()(const TVec& v) const {
    return {Canvas / 2 + v.X * Scale, Canvas / 2 - v.Y * Scale};
  }
};

TProjection FitCanvas() {
  double radius = 0.0;
  for (int face = 1; face <= FaceCount; ++face)
    for (int i = 0; i < OwnTriangleCount; ++i)
      for (const TVertex* v : {&FaceTriangles[face][i]->V1, &FaceTriangles[face][i]->V2,
                               &FaceTriangles[face][i]->V3}) {
        const TVec p = Viewed(*v);
        radius = std::max(radius, std::hypot(p.X, p.Y));
      }
  return {(Canvas / 2 - Margin) / radius};
}

// The convex hull of points, counter-clockwise on screen (monotone chain).
// Points on an edge of the hull, within rounding, are left out, so that the
// result does not depend on how the compiler rounded.
std::vector<TPoint> ConvexHull(std::vector<TPoint> points) {
  std::sort(points.begin(), points.end(),
            [](const TPoint& a, const TPoint& b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
  auto turn = [](const TPoint& o, const TPoint& a, const TPoint& b) {
    return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X) - 1e-2;
  };
  std::vector<TPoint> hull(2 * points.size());
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);
  return hull;
}

// An edge key that is the same from both of its triangles.
using TEdgeKey = std::array<long, 4>;

long Quantised(double v) { return std::lround(v * 1024.0); }

TEdgeKey EdgeKey(const TPoint& a, const TPoint& b) {
  TEdgeKey key{Quantised(a.X), Quantised(a.Y), Quantised(b.X), Quantised(b.Y)};
  if (std::make_pair(key[0], key[1]) > std::make_pair(key[2], key[3])) {
    std::swap(key[0], key[2]);
    std::swap(key[1], key[3]);
  }
  return key;
}

// The solved puzzle's visible sticker triangles, the silhouette behind them,
// and the border edges: those that no other triangle of the same sticker shares.
TDrawing DrawPuzzle() {
  BuildMesh();
  ResetStickers();
  const TProjection project = FitCanvas();
  TDrawing drawing;
  std::vector<TPoint> all;
  std::map<TEdgeKey, TSegment> borders;
  for (int face = 1; face <= FaceCount; ++face) {
    std::map<std::pair<int, TEdgeKey>, std::pair<int, TSegment>> stickerEdges;
    for (int i = 0; i < OwnTriangleCount; ++i) {
      const TMeshTriangle& t = *FaceTriangles[face][i];
      const std::array<TVec, 3> v{Viewed(t.V1), Viewed(t.V2), Viewed(t.V3)};
      for (const TVec& p : v) all.push_back(project(p));
      const TVec normal = OutwardNormal(v);
      if (normal.Z <= 0) continue;
      const int position = StickerOfTriangle[i];
      const uint8_t colour = Stickers[StickerIndex(face, position)];
      TPolygon polygon{{project(v[0]), project(v[1]), project(v[2])},
                       Shaded(FaceColours[colour - 1], normal)};
      for (int e = 0; e < 3; ++e) {
        const TPoint& a = polygon.Points[e];
        const TPoint& b = polygon.Points[(e + 1) % 3];
        auto& entry = stickerEdges[{position, EdgeKey(a, b)}];
        entry = {entry.first + 1, TSegment{a, b}};
      }
      drawing.Stickers.push_back(polygon);
    }
    for (const auto& [key, entry] : stickerEdges)
      if (entry.first == 1) borders.emplace(key.second, entry.second);
  }
  drawing.Body = {ConvexHull(all), {0, 0, 0}};
  for (const auto& [key, segment] : borders) drawing.Borders.push_back(segment);
  return drawing;
}

// --- The scalable icon

std::string Hex(const TRgb8& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.R, c.G, c.B);
  return text;
}

void WritePoints(const std::vector<TPoint>& points) {
  for (size_t i = 0; i < points.size(); ++i)
    std::printf("%s%.2f,%.2f", i == 0 ? "" : " ", points[i].X, points[i].Y);
}

// Each sticker triangle is stroked in its own colour as well, so that no
// seam of the background shows between two triangles of one sticker.
void WriteSvg(const TDrawing& drawing) {
  std::printf("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  std::printf("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
              "viewBox=\"0 0 %.0f %.0f\">\n", Canvas, Canvas, Canvas, Canvas);
  std::printf("<polygon fill=\"#000000\" stroke=\"#000000\" stroke-width=\"%.1f\" "
              "stroke-linejoin=\"round\" points=\"", BorderWidth);
  WritePoints(drawing.Body.Points);
  std::printf("\"/>\n<g stroke-width=\"0.5\" stroke-linejoin=\"round\">\n");
  for (const TPolygon& polygon : drawing.Stickers) {
    const std::string colour = Hex(polygon.Colour);
    std::printf("<polygon fill=\"%s\" stroke=\"%s\" points=\"", colour.c_str(), colour.c_str());
    WritePoints(polygon.Points);
    std::printf("\"/>\n");
  }
  std::printf("</g>\n<path fill=\"none\" stroke=\"#000000\" stroke-width=\"%.1f\" "
              "stroke-linecap=\"round\" d=\"", BorderWidth);
  for (const TSegment& s : drawing.Borders)
    std::printf("M%.2f,%.2fL%.2f,%.2f", s.A.X, s.A.Y, s.B.X, s.B.Y);
  std::printf("\"/>\n</svg>\n");
}

// --- The raster icon: the same drawing, supersampled

struct TRaster {
  int Size, Samples;  // pixels per side, samples per pixel per side
  std::vector<std::array<uint8_t, 4>> Pixels;  // per sample, RGBA

  TRaster(int size, int samples)
      : Size(size), Samples(samples), Pixels(size_t(size * samples) * (size * samples)) {}

  int Side() const { return Size * Samples; }
  // The canvas point at the centre of sample (sx, sy).
  TPoint At(int sx, int sy) const {
    const double unit = Canvas / Side();
    return {(sx + 0.5) * unit, (sy + 0.5) * unit};
  }
  void Set(int sx, int sy, const TRgb8& c) {
    Pixels[size_t(sy) * Side() + sx] = {uint8_t(c.R), uint8_t(c.G), uint8_t(c.B), 255};
  }
};

double Side(const TPoint& a, const TPoint& b, const TPoint& p) {
  return (b.X - a.X) * (p.Y - a.Y) - (b.Y - a.Y) * (p.X - a.X);
}

// Inside a convex polygon of either orientation, edges included.
bool Inside(const std::vector<TPoint>& polygon, const TPoint& p) {
  bool negative = false, positive = false;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const double s = Side(polygon[i], polygon[(i + 1) % polygon.size()], p);
    negative |= s < 0;
    positive |= s > 0;
  }
  return !(negative && positive);
}

double DistanceToSegment(const TSegment& s, const TPoint& p) {
  const double dx = s.B.X - s.A.X, dy = s.B.Y - s.A.Y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 > 0 ? ((p.X - s.A.X) * dx + (p.Y - s.A.Y) * dy) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.X - (s.A.X + t * dx), p.Y - (s.A.Y + t * dy));
}

// Runs paint(sx, sy, point) for every sample of the canvas box lo..hi.
template <class TPaint>
void ForSamplesIn(const TRaster& raster, TPoint lo, TPoint hi, TPaint paint) {
  const double perUnit = raster.Side() / Canvas;
  const int x0 = std::max(0, int(std::floor(lo.X * perUnit)));
  const int y0 = std::max(0, int(std::floor(lo.Y * perUnit)));
  const int x1 = std::min(raster.Side() - 1, int(std::ceil(hi.X * perUnit)));
  const int y1 = std::min(raster.Side() - 1, int(std::ceil(hi.Y * perUnit)));
  for (int sy = y0; sy <= y1; ++sy)
    for (int sx = x0; sx <= x1; ++sx) paint(sx, sy, raster.At(sx, sy));
}

void FillPolygon(TRaster& raster, const TPolygon& polygon) {
  TPoint lo{Canvas, Canvas}, hi{0, 0};
  for (const TPoint& p : polygon.Points) {
    lo = {std::min(lo.X, p.X), std::min(lo.Y, p.Y)};
    hi = {std::max(hi.X, p.X), std::max(hi.Y, p.Y)};
  }
  ForSamplesIn(raster, lo, hi, [&](int sx, int sy, const TPoint& p) {
    if (Inside(polygon.Points, p)) raster.Set(sx, sy, polygon.Colour);
  });
}

void StrokeSegment(TRaster& raster, const TSegment& s, double width) {
  const double half = width / 2;
  const TPoint lo{std::min(s.A.X, s.B.X) - half, std::min(s.A.Y, s.B.Y) - half};
  const TPoint hi{std::max(s.A.X, s.B.X) + half, std::max(s.A.Y, s.B.Y) + half};
  ForSamplesIn(raster, lo, hi, [&](int sx, int sy, const TPoint& p) {
    if (DistanceToSegment(s, p) <= half) raster.Set(sx, sy, {0, 0, 0});
  });
}

// Averages the samples of each pixel with their coverage (alpha) as weight.
void WritePam(const TRaster& raster) {
  std::printf("P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n",
              raster.Size, raster.Size);
  const int n = raster.Samples;
  for (int y = 0; y < raster.Size; ++y)
    for (int x = 0; x < raster.Size; ++x) {
      std::array<long, 4> sum{};
      for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
          const auto& s = raster.Pixels[size_t(y * n + j) * raster.Side() + (x * n + i)];
          for (int c = 0; c < 3; ++c) sum[c] += s[c] * s[3];
          sum[3] += s[3];
        }
      const long alpha = sum[3];
      std::array<uint8_t, 4> pixel{};
      for (int c = 0; c < 3; ++c) pixel[c] = alpha ? uint8_t((sum[c] + alpha / 2) / alpha) : 0;
      pixel[3] = uint8_t((alpha + n * n / 2) / (n * n));
      std::fwrite(pixel.data(), 1, pixel.size(), stdout);
    }
}

void WriteRaster(const TDrawing& drawing, int size) {
  TRaster raster(size, std::clamp(1024 / size, 2, 16));
  FillPolygon(raster, drawing.Body);
  for (const TPolygon& polygon : drawing.Stickers) FillPolygon(raster, polygon);
  for (const TSegment& s : drawing.Borders) StrokeSegment(raster, s, BorderWidth);
  WritePam(raster);
}

int Usage() {
  std::fprintf(stderr, "usage: make_icon svg | make_icon pam SIZE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "svg") == 0) {
    WriteSvg(DrawPuzzle());
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "pam") == 0) {
    const int size = std::atoi(argv[2]);
    if (size < 8 || size > 1024) return Usage();
    WriteRaster(DrawPuzzle(), size);
    return 0;
  }
  return Usage();
}
