#include <cmath>
#include <ostream>
#include <string>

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
