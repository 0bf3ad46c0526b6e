#include <cmath>
#include <ostream>
#include <string>

#include "platform/GL.h"
#include "render/Render.h"
#include "tests/render/RenderFixture.h"

namespace {

constexpr int CentreX = 400;
constexpr int CentreY = 300;

// The solid stays within this distance of the image centre in every
// orientation; beyond it only the axes and the background are drawn.
constexpr double SolidRadius = 175.0;

double FromCentre(int x, int y) { return std::hypot(x + 0.5 - CentreX, y + 0.5 - CentreY); }

using SceneTest = RenderTest;

// Every pixel well inside face 7's stickers is white, or black where an
// outline crosses it.
TEST_F(SceneTest, StartFrameShowsFace7AheadAllInWhite) {
  const TFrame frame = DrawFrame();
  EXPECT_EQ(frame.At(CentreX, CentreY), White);
  EXPECT_EQ(frame.At(CentreX - 1, CentreY - 1), White);
  TScreenArea face7;
  for (int position = 1; position <= StickersPerFace; ++position)
    face7.Add(ProjectSticker(7, position));
  int white = 0, black = 0, other = 0;
  for (int y = 0; y < FrameHeight; ++y)
    for (int x = 0; x < FrameWidth; ++x) {
      if (face7.SignedDistance(x, y) > -1.5) continue;
      const TRgbPixel p = frame.At(x, y);
      (p == White ? white : p == Black ? black : other)++;
    }
  EXPECT_EQ(other, 0);
  EXPECT_GT(white, 5000);
  EXPECT_GT(white, 10 * black);
}

// Above and below the solid the x axis is the only thing drawn: a white line
// in the middle column.
TEST_F(SceneTest, StartFrameShowsTheXAxisVerticallyAboveAndBelowTheSolid) {
  const TFrame frame = DrawFrame();
  for (const int y : {CentreY - 270, CentreY - 230, CentreY - 190, CentreY + 190, CentreY + 230,
                      CentreY + 270}) {
    int whiteColumns = 0;
    for (int x = CentreX - 2; x <= CentreX + 1; ++x) whiteColumns += frame.At(x, y) == White;
    EXPECT_EQ(whiteColumns, 1) << "row " << y;
    EXPECT_EQ(frame.At(CentreX - 10, y), Black) << "row " << y;
    EXPECT_EQ(frame.At(CentreX + 10, y), Black) << "row " << y;
  }
  // The axis ends 7 units out, short of the top and bottom rows.
  for (int x = CentreX - 2; x <= CentreX + 1; ++x) {
    EXPECT_EQ(frame.At(x, 5), Black);
    EXPECT_EQ(frame.At(x, FrameHeight - 6), Black);
  }
}

TEST_F(SceneTest, FramesWithoutSpinAreIdentical) {
  const TFrame first = DrawFrame();
  const TFrame second = DrawFrame();
  EXPECT_EQ(first.CountDifferences(second), 0);
}

TEST_F(SceneTest, SpinTurnsTheMeshEveryFrameWhileTheAxesStay) {
  const TFrame still = DrawFrame();
  const TVertex rim = FaceTriangles[7][1]->V2;
  SpinStep = 0.1f;
  for (int frameNumber = 1; frameNumber <= 2; ++frameNumber) {
    const TFrame spun = DrawFrame();
    const double a = 0.1 * frameNumber;
    const TVertex now = FaceTriangles[7][1]->V2;
    EXPECT_NEAR(now.X, rim.X, 1e-6);
    EXPECT_NEAR(now.Y, rim.Y * std::cos(a) - rim.Z * std::sin(a), 1e-5);
    EXPECT_NEAR(now.Z, rim.Y * std::sin(a) + rim.Z * std::cos(a), 1e-5);
    int insideChanged = 0, outsideChanged = 0;
    for (int y = 0; y < FrameHeight; ++y)
      for (int x = 0; x < FrameWidth; ++x) {
        const bool changed = spun.At(x, y) != still.At(x, y);
        (FromCentre(x, y) < SolidRadius ? insideChanged : outsideChanged) += changed;
      }
    EXPECT_GT(insideChanged, 2000) << "frame " << frameNumber;
    EXPECT_EQ(outsideChanged, 0) << "frame " << frameNumber;
  }
}

struct TStickerChange {
  int Face, Position;
  uint8_t NewByte;
};

void PrintTo(const TStickerChange& c, std::ostream* out) {
  *out << "face " << c.Face << " position " << c.Position << " to " << int(c.NewByte);
}

class StickerChangeTest : public RenderTest, public ::testing::WithParamInterface<TStickerChange> {};

// The changed pixels are those of the sticker's triangles: none further than
// a pixel outside them, and every one well inside them that no outline
// covers.
TEST_P(StickerChangeTest, RedrawsExactlyThePixelsOfThatSticker) {
  const TStickerChange change = GetParam();
  LookAtFace(change.Face);
  const TFrame before = DrawFrame();
  const TScreenArea sticker = ProjectSticker(change.Face, change.Position);
  Stickers[StickerIndex(change.Face, change.Position)] = change.NewByte;
  const TFrame after = DrawFrame();

  int changed = 0, outside = 0, missed = 0;
  for (int y = 0; y < FrameHeight; ++y)
    for (int x = 0; x < FrameWidth; ++x) {
      const double distance = sticker.SignedDistance(x, y);
      const bool isChanged = after.At(x, y) != before.At(x, y);
      changed += isChanged;
      outside += isChanged && distance > 1.0;
      const bool outlined = after.At(x, y) == Black || before.At(x, y) == Black;
      missed += !isChanged && distance < -1.5 && !outlined;
    }
  EXPECT_GT(changed, 100);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(missed, 0);
}

INSTANTIATE_TEST_SUITE_P(FrontFaces, StickerChangeTest,
                         ::testing::Values(TStickerChange{7, 11, 3},   // centre
                                           TStickerChange{7, 1, 5},    // corner
                                           TStickerChange{7, 2, 6},    // edge
                                           TStickerChange{7, 10, 0},   // edge, no colour
                                           TStickerChange{3, 5, 8},    // corner of 1..6
                                           TStickerChange{12, 8, 1},   // edge of 7..12
                                           TStickerChange{1, 11, 200}  // centre, no colour
                                           ),
                         [](const auto& info) {
                           const TStickerChange& c = info.param;
                           return "Face" + std::to_string(c.Face) + "Position" +
                                  std::to_string(c.Position) + "To" + std::to_string(c.NewByte);
                         });

class ForeignByteTest : public RenderTest, public ::testing::WithParamInterface<uint8_t> {};

TEST_P(ForeignByteTest, DrawsAStickerByteThatIsNoColourInGrey) {
  Stickers[StickerIndex(7, CentrePosition)] = GetParam();
  const TFrame frame = DrawFrame();
  EXPECT_EQ(frame.At(CentreX, CentreY), ColourPixel(UnknownStickerColour));
}

INSTANTIATE_TEST_SUITE_P(Bytes, ForeignByteTest, ::testing::Values(0, 13, 128, 255),
                         [](const auto& info) { return "Byte" + std::to_string(info.param); });

TEST_F(SceneTest, LookingAtAFaceShowsItsColourAhead) {
  for (int face = 1; face <= FaceCount; ++face) {
    LookAtFace(face);
    EXPECT_EQ(DrawFrame().At(CentreX, CentreY), IndexPixel(face)) << "face " << face;
  }
}

}  // namespace

// The outlines and axes of the start view, point by point.
class StartViewTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Frame = DrawFrame();
  }

  // The colours within a pixel of where a model point lands.
  std::vector<TRgbPixel> Around(const TVertex& v) const {
    const TScreenPoint p = Project(v);
    const int x = static_cast<int>(std::floor(p.X)), y = static_cast<int>(std::floor(p.Y));
    std::vector<TRgbPixel> colours;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (Frame.Contains(x + dx, y + dy)) colours.push_back(Frame.At(x + dx, y + dy));
    return colours;
  }

  bool TouchesColour(const TVertex& v, const TRgbPixel& colour) const {
    for (const TRgbPixel& p : Around(v))
      if (p == colour) return true;
    return false;
  }

  TFrame Frame;
};

TVertex Between(const TVertex& a, const TVertex& b, double t, double scale = 1.0) {
  return {static_cast<float>((a.X + (b.X - a.X) * t) * scale),
          static_cast<float>((a.Y + (b.Y - a.Y) * t) * scale),
          static_cast<float>((a.Z + (b.Z - a.Z) * t) * scale)};
}

constexpr double OutlineScale = 1.005;
constexpr double AlongEdge[] = {0.3, 0.5, 0.7};

// Entries 22 on of face 7's list are outlined along their first edge, V1 to
// V2, moved out by half a percent: black along all of it.
TEST_F(StartViewTest, TheFirstEdgeOfEveryOutlinedEntryIsBlack) {
  const auto& list = FaceTriangles[7];
  ASSERT_EQ(list.size(), 55u);
  for (size_t entry = 22; entry < list.size(); ++entry)
    for (const double t : AlongEdge) {
      const TVertex p = Between(list[entry]->V1, list[entry]->V2, t, OutlineScale);
      EXPECT_TRUE(TouchesColour(p, Black)) << "entry " << entry << " at " << t;
    }
}

// The middle third of a face edge has no outline: along it, where an
// outline would lie, the pixels show the stickers' colours. The faces meet
// with hairline gaps, so a single pixel may show the black background.
TEST_F(StartViewTest, TheMiddleOfEveryFaceEdgeOfFace7IsNotOutlined) {
  const auto& list = FaceTriangles[7];
  for (int sector = 0; sector < 5; ++sector) {
    const TVertex corner = list[5 * sector + 1]->V2;
    const TVertex next = list[(5 * sector + 6) % 25]->V2;
    int black = 0;
    for (const double t : {0.38, 0.44, 0.5, 0.56, 0.62}) {
      const TScreenPoint p = Project(Between(corner, next, t, OutlineScale));
      black += Frame.At(static_cast<int>(p.X), static_cast<int>(p.Y)) == Black;
    }
    EXPECT_LE(black, 1) << "edge " << sector;
  }
}

// The faces around face 7 at start, each on the side of face 7 where the
// camera shows its centre (bearing in degrees counter-clockwise from the
// screen's right): face 10 straight above, 9 and 11 above on either side, 8
// and 12 below. The solid has no symmetry that puts another face's colour at
// all five places, so a picture seen from a rolled or mirrored camera fails
// here where the white face ahead and the white axes look the same.
TEST_F(StartViewTest, EachNeighbourOfFace7ShowsItsColourOnItsOwnSideOfFace7) {
  const struct {
    int Face;
    const char* Side;
    double Bearing;
  } neighbours[] = {{10, "above", 90},
                    {9, "upper right", 18},
                    {8, "lower right", -54},
                    {12, "lower left", -126},
                    {11, "upper left", 162}};
  for (const auto& n : neighbours) {
    const TCameraSight centre = SeenByTheCamera(FaceTriangles[n.Face][0]->V1);
    const double bearing = std::atan2(CentreY - centre.Y, centre.X - CentreX) * 180 / Pi;
    EXPECT_NEAR(bearing, n.Bearing, 2.0) << "face " << n.Face;
    const int x = static_cast<int>(std::floor(centre.X)), y = static_cast<int>(std::floor(centre.Y));
    EXPECT_EQ(Frame.At(x, y), IndexPixel(n.Face)) << "face " << n.Face << " " << n.Side
                                                  << " of face 7, at " << x << ", " << y;
    EXPECT_TRUE(Frame.IsInterior(x, y, 2)) << "face " << n.Face << " at " << x << ", " << y;
  }
}

struct TAxisPoint {
  const char* Name;
  float ViewAngleX;
  TVertex Point;  // on an axis, outside the solid
};

void PrintTo(const TAxisPoint& a, std::ostream* out) { *out << a.Name; }

class AxisTest : public StartViewTest, public ::testing::WithParamInterface<TAxisPoint> {};

// Each axis is a white line from -7 to 7, with nothing beside it.
TEST_P(AxisTest, IsAWhiteLineBesideTheSolid) {
  const TAxisPoint axis = GetParam();
  ViewAngleX = axis.ViewAngleX;
  Frame = DrawFrame();
  EXPECT_TRUE(TouchesColour(axis.Point, White));
  const TScreenPoint p = Project(axis.Point);
  const TScreenPoint centre = Project({0, 0, 0});
  const double length = std::hypot(p.X - centre.X, p.Y - centre.Y);
  // Ten pixels to either side, across the line.
  const double across = 10 / length;
  for (const int side : {-1, 1}) {
    const int x = static_cast<int>(p.X + side * (p.Y - centre.Y) * across);
    const int y = static_cast<int>(p.Y - side * (p.X - centre.X) * across);
    EXPECT_EQ(Frame.At(x, y), Black) << "beside the axis at " << x << ", " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Axes, AxisTest,
    ::testing::Values(TAxisPoint{"XUp", 0.0f, {5.5f, 0, 0}}, TAxisPoint{"XDown", 0.0f, {-5.5f, 0, 0}},
                      TAxisPoint{"YRight", 0.0f, {0, 5.5f, 0}},
                      TAxisPoint{"YLeft", 0.0f, {0, -5.5f, 0}},
                      // Turned a quarter about x, the z axis lies across the view.
                      TAxisPoint{"ZAcross", 90.0f, {0, 0, 5.5f}},
                      TAxisPoint{"ZAcrossOtherSide", 90.0f, {0, 0, -5.5f}}),
    [](const auto& info) { return std::string(info.param.Name); });

// What one frame hands to GL, caught in feedback mode: every triangle, and
// every line segment with its colour, whether or not it shows on screen.
struct TFeedbackCounts {
  int Triangles = 0, BlackLines = 0, WhiteLines = 0, OtherLines = 0;
};

TFeedbackCounts FeedBackOneFrame() {
  static std::vector<GLfloat> buffer(1 << 16);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D_COLOR, buffer.data());
  glRenderMode(GL_FEEDBACK);
  DrawScene();
  const GLint used = glRenderMode(GL_RENDER);
  EXPECT_GT(used, 0) << "the feedback buffer overflowed";
  constexpr int VertexSize = 7;  // x, y, z and RGBA
  TFeedbackCounts counts;
  for (GLint at = 0; at < used;) {
    const auto token = static_cast<GLint>(buffer[at]);
    if (token == GL_POLYGON_TOKEN) {
      const auto vertices = static_cast<GLint>(buffer[at + 1]);
      counts.Triangles += vertices == 3;
      at += 2 + vertices * VertexSize;
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      const GLfloat* colour = &buffer[at + 1 + 3];
      const bool black = colour[0] == 0 && colour[1] == 0 && colour[2] == 0;
      const bool white = colour[0] == 1 && colour[1] == 1 && colour[2] == 1;
      (black ? counts.BlackLines : white ? counts.WhiteLines : counts.OtherLines)++;
      at += 1 + 2 * VertexSize;
    } else {
      ADD_FAILURE() << "unexpected feedback token " << token;
      break;
    }
  }
  return counts;
}

// 12 faces of 25 own triangles; an outline for each of entries 22 to 54 of
// every face's list (the same segment may come from two lists, which no
// picture shows); three axes.
TEST_F(SceneTest, AFrameDraws300TrianglesThen396BlackOutlinesAndThreeWhiteAxes) {
  const TFeedbackCounts counts = FeedBackOneFrame();
  EXPECT_EQ(counts.Triangles, 300);
  EXPECT_EQ(counts.BlackLines, 12 * 33);
  EXPECT_EQ(counts.WhiteLines, 3);
  EXPECT_EQ(counts.OtherLines, 0);
}
