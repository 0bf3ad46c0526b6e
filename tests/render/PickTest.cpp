#include <cmath>
#include <ostream>
#include <string>

#include "platform/GL.h"
#include "render/Render.h"
#include "tests/render/RenderFixture.h"

namespace {

constexpr int CentreX = 400;
constexpr int CentreY = 300;
constexpr uint32_t LeftButton = 1;
constexpr int MostHitRecords = 12 * 21;  // a record closes only at a name load

class PickTest : public RenderTest {
 protected:
  // Every pick follows a press, which has started a view drag.
  void SetUp() override {
    RenderTest::SetUp();
    Dragging = true;
  }

  // The face a left press at client (x, y) turns, 0 for none; the turn it
  // starts is dropped so that the next pick can follow.
  static int PickedFace(int x, int y) {
    ActiveTurnFace = 0;
    PickFace(x, y, LeftButton);
    EXPECT_GE(PickHitCount, 0);
    EXPECT_LE(PickHitCount, MostHitRecords);
    const int face = TurnDegreesLeft != 0 ? ActiveTurnFace : 0;
    TurnDegreesLeft = 0;
    return face;
  }
};

TEST_F(PickTest, PressOnTheCentreAtTheStartTurnsFace7AndEndsTheDrag) {
  PickFace(CentreX, CentreY, LeftButton);
  EXPECT_EQ(ActiveTurnFace, 7);
  EXPECT_EQ(TurnDegreesLeft, 72);
  EXPECT_FALSE(Dragging) << "the press turns the face instead of the view";
  EXPECT_FALSE(PickMode);
}

TEST_F(PickTest, ARightPressOnTheCentreTurnsFace7Clockwise) {
  PickFace(CentreX, CentreY, 2);
  EXPECT_EQ(ActiveTurnFace, 7);
  EXPECT_EQ(TurnDegreesLeft, -72);
}

// Seen head-on, the line of sight through a centre also crosses the centre of
// the opposite face behind it; the face in front, the one the user sees, is
// chosen, whether its number is higher or lower.
TEST_F(PickTest, AFaceSeenHeadOnIsChosenThoughTheOppositeCentreLiesBehindIt) {
  for (int face = 1; face <= FaceCount; ++face) {
    LookAtFace(face);
    EXPECT_EQ(PickedFace(CentreX, CentreY), face) << "face " << face << " in front";
    EXPECT_GE(PickHitCount, 2) << "face " << face << ": the opposite centre lies behind";
  }
}

TEST_F(PickTest, PressOnARingStickerOrTheBackgroundOrAnAxisPicksNothing) {
  const TFrame frame = DrawFrame();
  std::vector<std::pair<int, int>> presses = {{20, 20}, {780, 580}, {CentreX + 250, CentreY - 250}};
  // The axis above the solid.
  for (int x = CentreX - 2; x <= CentreX + 1; ++x)
    if (frame.At(x, 60) == White) presses.push_back({x, 60});
  // Face 7's ring, behind which lies face 1's ring.
  for (int angle = 0; angle < 360; angle += 15) {
    const double a = angle * Pi / 180;
    const int x = CentreX + static_cast<int>(std::lround(55 * std::cos(a)));
    const int y = CentreY + static_cast<int>(std::lround(55 * std::sin(a)));
    if (frame.IsInterior(x, y, 1)) presses.push_back({x, y});
  }
  ASSERT_GT(presses.size(), 20u);
  for (const auto& [x, y] : presses) EXPECT_EQ(PickedFace(x, y), 0) << "at " << x << ", " << y;
  EXPECT_TRUE(Dragging) << "the drag goes on";
  EXPECT_EQ(ActiveTurnFace, 0);
}

// The picture with the centre stickers in their colours and every ring
// sticker grey, so that a pixel tells which centre, if any, the user sees.
class PickPictureTest : public PickTest {
 protected:
  static void GreyRings() {
    for (int face = 1; face <= FaceCount; ++face)
      for (int position = 1; position < CentrePosition; ++position)
        Stickers[StickerIndex(face, position)] = 0;
  }

  // The face whose centre is drawn at (x, y), 0 for a ring sticker or the
  // background, -1 near an edge or an outline, where a press is ambiguous.
  static int Seen(const TFrame& frame, int x, int y) {
    if (!frame.IsInterior(x, y, 2)) return -1;
    const TRgbPixel pixel = frame.At(x, y);
    if (pixel == Black || pixel == ColourPixel(UnknownStickerColour)) return 0;
    for (int face = 1; face <= FaceCount; ++face)
      if (pixel == IndexPixel(face)) return face;
    return -1;
  }
};

// The pick lands on the pixel under the mouse, whatever the viewport, and
// chooses what is seen there: every press well inside a centre sticker
// picks that face, and every press well inside a ring sticker or the
// background nothing, though the line of sight may cross a hidden centre.
struct TWindowShape {
  const char* Name;
  int ClientWidth, ClientHeight, ViewportWidth, ViewportHeight;
};

void PrintTo(const TWindowShape& w, std::ostream* out) {
  *out << "client " << w.ClientWidth << "x" << w.ClientHeight << ", viewport " << w.ViewportWidth
       << "x" << w.ViewportHeight;
}

class PickRowTest : public PickPictureTest, public ::testing::WithParamInterface<TWindowShape> {};

TEST_P(PickRowTest, PicksTheFaceDrawnUnderTheMouse) {
  const TWindowShape shape = GetParam();
  UseWindow(shape.ClientWidth, shape.ClientHeight, shape.ViewportWidth, shape.ViewportHeight);
  GreyRings();
  const TFrame frame = DrawFrame();
  int centrePresses = 0, ringPresses = 0, backgroundPresses = 0;
  for (int y = 2; y < shape.ClientHeight - 2; y += 3)
    for (int x = 2; x < shape.ClientWidth - 2; x += 5) {
      const int seen = Seen(frame, x, y);
      if (seen < 0) continue;
      if (frame.At(x, y) == Black) {
        if (backgroundPresses++ % 20 != 0) continue;  // enough of them
      } else {
        ++(seen ? centrePresses : ringPresses);
      }
      ASSERT_EQ(PickedFace(x, y), seen) << shape.Name << " at " << x << ", " << y;
    }
  EXPECT_GT(centrePresses, 80);
  EXPECT_GT(ringPresses, 400);
  EXPECT_GT(backgroundPresses, 1000);
}

INSTANTIATE_TEST_SUITE_P(
    WindowShapes, PickRowTest,
    ::testing::Values(
        // At start-up the viewport is the outer window size, taller than the
        // client area below the caption.
        TWindowShape{"StartUpBelowACaption", 800, 566, 800, 600},
        TWindowShape{"StartUpWithoutACaption", 800, 600, 800, 600},
        // After a size message the viewport is the client area.
        TWindowShape{"ResizedSmaller", 640, 451, 640, 451},
        TWindowShape{"ResizedLarger", 1000, 700, 1000, 700}),
    [](const auto& info) { return std::string(info.param.Name); });

// Each face seen head-on, and turned a little further, so that lines of
// sight through the front stickers leave the solid through the centres of
// the faces behind.
class PickViewTest : public PickPictureTest, public ::testing::WithParamInterface<int> {};

TEST_P(PickViewTest, PicksOnlyTheCentreThatIsSeen) {
  for (const float tilt : {0.0f, 23.0f}) {
    LookAtFace(GetParam());
    ViewAngleX += tilt;
    GreyRings();
    const TFrame frame = DrawFrame();
    int presses = 0, wrong = 0;
    for (int y = 150; y < 450; y += 6)
      for (int x = 250; x < 550; x += 6) {
        const int seen = Seen(frame, x, y);
        if (seen < 0 || frame.At(x, y) == Black) continue;
        ++presses;
        const int picked = PickedFace(x, y);
        if (picked != seen && wrong++ < 5)
          ADD_FAILURE() << "tilt " << tilt << ", at " << x << ", " << y << ": " << seen
                        << " is seen, " << picked << " picked";
      }
    EXPECT_EQ(wrong, 0) << "of " << presses << " presses on the solid, tilt " << tilt;
  }
}

INSTANTIATE_TEST_SUITE_P(FaceInFront, PickViewTest, ::testing::Range(1, FaceCount + 1));

TEST_F(PickTest, AnyPickInAnyViewStaysWithinTheSelectionBuffer) {
  for (const int face : {7, 1, 3, 10}) {
    LookAtFace(face);
    ViewAngleX += 17.0f;
    for (int y = 100; y < 500; y += 7)
      for (int x = 200; x < 600; x += 7) PickedFace(x, y);
  }
}

// Every record bit for bit as in the snapshot, and the spin applied as then.
void ExpectMeshAsDrawn(const TSnapshot& drawn, double drawnSpin, const char* when) {
  const std::vector<TMeshTriangle*> records = AllRecords();
  int moved = 0;
  for (size_t r = 0; r < records.size(); ++r) moved += !SameBits(*records[r], drawn[r]);
  EXPECT_EQ(moved, 0) << "records moved " << when;
  EXPECT_EQ(AppliedSpinX, drawnSpin) << when;
}

// A press draws for selection without spinning: the mesh stays where the
// last frame drew it, and the spin goes on afterwards as without the press.
TEST_F(PickPictureTest, APickWhileSpinningLeavesTheSpinWhereTheFrameLeftIt) {
  SpinStep = 0.1f;
  GreyRings();
  const TSnapshot start = TakeSnapshot();
  for (int frame = 0; frame < 4; ++frame) DrawScene();
  const TFrame picture = DrawFrame();
  const TSnapshot drawn = TakeSnapshot();
  const double drawnSpin = AppliedSpinX;
  int centres = 0;
  for (int x = 250; x < 550 && centres < 3; x += 10)
    if (const int seen = Seen(picture, x, CentreY); seen > 0) {
      EXPECT_EQ(PickedFace(x, CentreY), seen) << "at " << x;
      ++centres;
    }
  EXPECT_EQ(centres, 3);
  EXPECT_EQ(PickedFace(20, 20), 0);
  ExpectMeshAsDrawn(drawn, drawnSpin, "by the presses");
  for (int frame = 0; frame < 5; ++frame) DrawScene();
  const TSnapshot pressed = TakeSnapshot();
  const double pressedSpin = AppliedSpinX;

  RestoreSnapshot(start);
  AppliedSpinX = 0.0;
  for (int frame = 0; frame < 10; ++frame) DrawScene();
  ExpectMeshAsDrawn(pressed, pressedSpin, "ten frames without the presses");
}

// While the puzzle spins, a press well inside a centre on screen turns that
// face: the pick sees the frame that was drawn, not the next one. Each press
// follows the frame directly, so the drawn geometry is put back after it.
class PickWhileSpinningTest : public PickPictureTest, public ::testing::WithParamInterface<float> {};

TEST_P(PickWhileSpinningTest, PicksTheCentreDrawnUnderTheMouse) {
  SpinStep = GetParam();
  GreyRings();
  int presses = 0, missed = 0;
  for (int frame = 0; frame < 30; ++frame) {
    const TFrame picture = DrawFrame();
    const TSnapshot drawn = TakeSnapshot();
    const double drawnSpin = AppliedSpinX;
    for (int y = 102; y < 500; y += 12)
      for (int x = 205; x < 600; x += 12) {
        const int seen = Seen(picture, x, y);
        if (seen <= 0) continue;
        ++presses;
        const int picked = PickedFace(x, y);
        if (picked != seen && missed++ < 5)
          ADD_FAILURE() << "frame " << frame << ", at " << x << ", " << y << ": " << seen
                        << " is seen, " << picked << " picked";
        RestoreSnapshot(drawn);
        AppliedSpinX = drawnSpin;
      }
  }
  EXPECT_EQ(missed, 0) << "of " << presses << " presses well inside a centre";
  EXPECT_GT(presses, 700);
}

INSTANTIATE_TEST_SUITE_P(RadiansAFrame, PickWhileSpinningTest, ::testing::Values(0.1f, 0.3f),
                         [](const auto& info) { return info.index == 0 ? "Slow" : "Fast"; });

// The display projection and render mode are as they were, so the next frame
// is the same as without the pick.
TEST_F(PickTest, LeavesTheDisplayStateAsItFoundIt) {
  const TFrame before = DrawFrame();
  GLdouble projection[16], after[16];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  PickedFace(CentreX, CentreY);
  PickedFace(20, 20);
  glGetDoublev(GL_PROJECTION_MATRIX, after);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(after[i], projection[i]) << i;
  GLint mode = 0, renderMode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glGetIntegerv(GL_RENDER_MODE, &renderMode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  EXPECT_EQ(renderMode, GL_RENDER);
  EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY)) << "the selection pass's vertex array";
  EXPECT_FALSE(PickMode);
  EXPECT_EQ(DrawFrame().CountDifferences(before), 0);
}

}  // namespace
