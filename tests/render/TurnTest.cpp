/*
 * Follows a layer turn from StartTurn through the frames that animate it to the commit that
 * changes Stickers. Each DrawScene takes 6 degrees off TurnDegreesLeft and moves the layer's
 * vertices; the twelfth brings the vertices home and applies TurnFace instead. The tests copy the
 * mesh and the stickers beforehand, then compare angles, positions, sticker bytes or pixels with
 * those copies. Mesh, stickers and turn state are globals shared with the renderer, so a helper
 * that borrows them has to put them back.
 */
#include <cmath>
#include <map>
#include <ostream>
#include <string>

#include "render/Render.h"
#include "tests/render/RenderFixture.h"
#include "tests/support/TestPositions.h"

namespace {

// Bits of one state word, which the cases below combine with |.
constexpr uint32_t LeftButton = 1;
constexpr uint32_t RightButton = 2;

// Degrees is signed, positive for counter-clockwise; 72 is a fifth of a full circle.
struct TButtonCase {
  uint32_t ButtonState;
  int32_t Degrees;
};

void PrintTo(const TButtonCase& c, std::ostream* out) {
  *out << "key state " << c.ButtonState << " gives " << c.Degrees;
}

class StartTurnTest : public RenderTest, public ::testing::WithParamInterface<TButtonCase> {};

// The whole state counts, not just the left bit: 1 gives 72, but 1 | 2 = 3 gives -72, and so does
// 0.
TEST_P(StartTurnTest, OnlyTheLeftButtonAloneTurnsCounterClockwise) {
  StartTurn(9, GetParam().ButtonState);
  EXPECT_EQ(ActiveTurnFace, 9);
  EXPECT_EQ(TurnDegreesLeft, GetParam().Degrees);
}

INSTANTIATE_TEST_SUITE_P(KeyStates, StartTurnTest,
                         ::testing::Values(TButtonCase{LeftButton, 72},
                                           TButtonCase{RightButton, -72},
                                           TButtonCase{LeftButton | RightButton, -72},
                                           TButtonCase{LeftButton | 4, -72},   // Shift
                                           TButtonCase{LeftButton | 8, -72},   // Control
                                           TButtonCase{LeftButton | 16, -72},  // middle
                                           TButtonCase{0, -72}),
                         [](const auto& info) {
                           // The number keeps the names unique; ButtonName would call all but the
                           // first case Right.
                           return "KeyState" + std::to_string(info.param.ButtonState);
                         });

// A face without a row in the turn tables never starts a turn, so that no
// commit reads outside them.
TEST_F(RenderTest, StartTurnIgnoresAFaceOutside1To12) {
  // 0 and 13 lie just outside the valid range. SetUp leaves both turn variables at 0, so a 0
  // afterwards means that StartTurn changed nothing.
  for (const int face : {0, 13, -1, 99}) {
    StartTurn(face, LeftButton);
    EXPECT_EQ(TurnDegreesLeft, 0) << face;
    EXPECT_EQ(ActiveTurnFace, 0) << face;
  }
}

// TurnFace works on the global Stickers, so the current position is set aside and restored. This
// lets a test compute the expected result without disturbing the position it is checking.
TStickerState AfterTurnFace(const TStickerState& from, int face, int times) {
  const TStickerState saved = Stickers;
  Stickers = from;
  TurnFace(static_cast<uint8_t>(face), static_cast<uint8_t>(times));
  const TStickerState turned = Stickers;
  Stickers = saved;
  return turned;
}

double Dot(const TVertex& a, const TVertex& b) {
  return double(a.X) * b.X + double(a.Y) * b.Y + double(a.Z) * b.Z;
}
TVertex Cross(const TVertex& a, const TVertex& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

// The angle in degrees by which `now` lies turned from `home` about the
// outward axis through centre, counter-clockwise seen from outside positive.
double TurnedDegrees(const TVertex& centre, const TVertex& home, const TVertex& now) {
  // The solid is centred on the origin, so the vector to a face's centre is also that face's
  // outward axis.
  const double length = std::sqrt(Dot(centre, centre));
  const TVertex axis{float(centre.X / length), float(centre.Y / length), float(centre.Z / length)};
  // Removes the part along the axis, which a turn leaves unchanged, so that only the angle around
  // the axis is measured.
  auto flatten = [&](const TVertex& v) {
    const double along = Dot(v, axis);
    return TVertex{float(v.X - along * axis.X), float(v.Y - along * axis.Y),
                   float(v.Z - along * axis.Z)};
  };
  const TVertex u = flatten(home), w = flatten(now);
  // The first argument is proportional to the sine and the second to the cosine, which keeps the
  // sign: with the axis on z, going from (1, 0, 0) to (0, 1, 0) gives atan2(1, 0), or +90 degrees.
  return std::atan2(Dot(Cross(u, w), axis), Dot(u, w)) * 180 / Pi;
}

// home must come from OwnTriangles, because i walks it in the same order of faces and entries.
double LargestMoveFromHome(const std::vector<TMeshTriangle>& home) {
  double largest = 0;
  size_t i = 0;
  for (int face = 1; face <= FaceCount; ++face)
    for (int entry = 0; entry < OwnTriangleCount; ++entry, ++i) {
      const TMeshTriangle& t = *FaceTriangles[face][entry];
      largest = std::fmax(largest, std::fmax(Distance(t.V1, home[i].V1),
                                             std::fmax(Distance(t.V2, home[i].V2),
                                                       Distance(t.V3, home[i].V3))));
    }
  return largest;
}

// Copies the records rather than the pointers, so later turns do not alter the snapshot. Entry e
// of face f lands at index (f - 1) * OwnTriangleCount + e.
std::vector<TMeshTriangle> OwnTriangles() {
  std::vector<TMeshTriangle> all;
  for (int face = 1; face <= FaceCount; ++face)
    for (int entry = 0; entry < OwnTriangleCount; ++entry) all.push_back(*FaceTriangles[face][entry]);
  return all;
}

// Sign follows the button alone, but Times also depends on the face: a left turn commits 1 on
// faces 1 to 6 and 4 on faces 7 to 12, and a right turn the reverse. Four turns one way equal one
// turn the other way, as five make a full circle.
struct TTurnCase {
  int Face;
  uint32_t ButtonState;
  int Sign;   // of the animation
  int Times;  // of the committed TurnFace
};

void PrintTo(const TTurnCase& c, std::ostream* out) {
  *out << "face " << c.Face << ", key state " << c.ButtonState;
}

std::string ButtonName(uint32_t buttonState) {
  return buttonState == LeftButton ? "Left" : "Right";
}

class TurnTimelineTest : public RenderTest, public ::testing::WithParamInterface<TTurnCase> {};

// Eleven frames show the layer at 6..66 degrees over the old position, the
// twelfth the layer at home over the committed one.
TEST_P(TurnTimelineTest, LastsTwelveFramesAndCommitsOnTheLast) {
  const TTurnCase turn = GetParam();
  Stickers = DistinctBytePosition();
  const TStickerState before = Stickers;
  const std::vector<TMeshTriangle> home = OwnTriangles();
  const TVertex centre = FaceTriangles[turn.Face][0]->V1;
  // A corner of the face, off the axis; the centre would stay in place during the turn and show no
  // angle.
  const TVertex rimHome = FaceTriangles[turn.Face][1]->V2;
  StartTurn(turn.Face, turn.ButtonState);
  for (int frame = 1; frame <= 11; ++frame) {
    DrawScene();
    // After frame 4 of a left turn, for example, 48 degrees are left and the corner has moved 24.
    EXPECT_EQ(TurnDegreesLeft, turn.Sign * (72 - 6 * frame)) << "frame " << frame;
    EXPECT_EQ(Stickers, before) << "frame " << frame;
    EXPECT_NEAR(TurnedDegrees(centre, rimHome, FaceTriangles[turn.Face][1]->V2),
                turn.Sign * 6.0 * frame, 0.3)
        << "frame " << frame;
  }
  DrawScene();
  EXPECT_EQ(TurnDegreesLeft, 0);
  // The face number outlasts the turn, so it is TurnDegreesLeft at 0 that tells the turn is over.
  EXPECT_EQ(ActiveTurnFace, turn.Face);
  // Twelve steps in float leave small rounding errors, hence a tolerance instead of equality.
  EXPECT_LT(LargestMoveFromHome(home), 1e-5);
  EXPECT_EQ(Stickers, AfterTurnFace(before, turn.Face, turn.Times));
  DrawScene();
  EXPECT_EQ(Stickers, AfterTurnFace(before, turn.Face, turn.Times)) << "committed once";
}

INSTANTIATE_TEST_SUITE_P(FacesAndButtons, TurnTimelineTest,
                         ::testing::Values(TTurnCase{1, LeftButton, 1, 1},
                                           TTurnCase{1, RightButton, -1, 4},
                                           TTurnCase{3, RightButton, -1, 4},
                                           TTurnCase{6, LeftButton, 1, 1},
                                           TTurnCase{7, LeftButton, 1, 4},
                                           TTurnCase{7, RightButton, -1, 1},
                                           TTurnCase{9, LeftButton, 1, 4},
                                           TTurnCase{12, RightButton, -1, 1}),
                         [](const auto& info) {
                           return "Face" + std::to_string(info.param.Face) +
                                  ButtonName(info.param.ButtonState);
                         });

// On every face and in both senses, each sticker of the layer ends up, after
// the commit, where the animation carried its triangles: a full 72-degree
// turn of the layer puts each of them on the place of another triangle,
// whose sticker must now hold the colour that travelled there.
TEST_F(RenderTest, EveryStickerLandsWhereTheAnimationCarriedIt) {
  // This checks the turn tables against the geometry: carriedTo is built from vertex positions
  // alone, without TurnFace.
  const std::vector<TMeshTriangle> home = OwnTriangles();
  std::vector<TVertex> homeCentroids;
  for (const TMeshTriangle& t : home) homeCentroids.push_back(Centroid(t));
  for (int face = 1; face <= FaceCount; ++face)
    for (const int sign : {1, -1}) {
      Stickers = DistinctBytePosition();
      const TStickerState before = Stickers;
      std::map<int, int> carriedTo;  // sticker byte index from, to
      // 12 amounts to the full 72 degrees, at 6 degrees per unit.
      TurnLayerGeometry(face, 12.0f * sign);
      // The face's list also holds the neighbours' triangles that move with the layer, so HomeOf
      // is needed to find the face and entry each one belongs to.
      for (const TMeshTriangle* record : FaceTriangles[face]) {
        const THome from = HomeOf(record);
        size_t nearest = 0;
        for (size_t i = 1; i < homeCentroids.size(); ++i)
          if (Distance(Centroid(*record), homeCentroids[i]) <
              Distance(Centroid(*record), homeCentroids[nearest]))
            nearest = i;
        // Undoes the snapshot's numbering: with 25 triangles per face, index 160 is face 160 / 25
        // + 1 = 7, entry 10.
        const THome to{int(nearest) / OwnTriangleCount + 1, int(nearest) % OwnTriangleCount};
        carriedTo[StickerIndex(from.Face, StickerOfTriangle[from.Entry])] =
            StickerIndex(to.Face, StickerOfTriangle[to.Entry]);
      }
      // The mesh must be home again before StartTurn, or the animation would begin from a layer
      // already turned.
      TurnLayerGeometry(face, -12.0f * sign);
      // Triangles of one sticker share a key, so the map counts stickers: 11 on the face and 3 on
      // each of its 5 neighbours.
      ASSERT_EQ(carriedTo.size(), 11u + 15u) << "face " << face;

      StartTurn(face, sign > 0 ? LeftButton : RightButton);
      for (int frame = 1; frame <= 12; ++frame) DrawScene();
      ASSERT_EQ(TurnDegreesLeft, 0);
      for (const auto& [from, to] : carriedTo)
        EXPECT_EQ(Stickers[to], before[from]) << "face " << face << " sign " << sign;
    }
}

struct TResetCase {
  int Face;
  uint32_t ButtonState;
  int Times;
};

void PrintTo(const TResetCase& c, std::ostream* out) {
  *out << "face " << c.Face << ", key state " << c.ButtonState;
}

class ResetDuringTurnTest : public RenderTest, public ::testing::WithParamInterface<TResetCase> {};

// A reset does not cancel the running turn. The commit works on whatever Stickers holds at the
// twelfth frame, so the result is the solved position with one turn applied, not the scrambled
// one.
TEST_P(ResetDuringTurnTest, CommitsTheTurnToTheResetPosition) {
  const TResetCase turn = GetParam();
  Scramble(30);
  StartTurn(turn.Face, turn.ButtonState);
  // Five frames leave 42 of the 72 degrees, so the reset falls in mid-turn.
  for (int frame = 1; frame <= 5; ++frame) DrawScene();
  ResetStickers();
  const TStickerState solved = Stickers;
  for (int frame = 6; frame <= 11; ++frame) DrawScene();
  EXPECT_EQ(Stickers, solved);
  DrawScene();
  EXPECT_EQ(TurnDegreesLeft, 0);
  EXPECT_EQ(Stickers, AfterTurnFace(solved, turn.Face, turn.Times));
}

INSTANTIATE_TEST_SUITE_P(Faces, ResetDuringTurnTest,
                         ::testing::Values(TResetCase{3, LeftButton, 1},
                                           TResetCase{8, RightButton, 1},
                                           TResetCase{11, LeftButton, 4}),
                         [](const auto& info) {
                           return "Face" + std::to_string(info.param.Face) +
                                  ButtonName(info.param.ButtonState);
                         });

// The frames of a turn of the front face, as seen: the first 11 differ from
// the frame before the turn only where the layer moved, the twelfth is the
// frame of the committed position.
TEST_F(RenderTest, TheTwelfthFrameShowsTheCommittedPositionAtHome) {
  // Bytes cycle through 1 to 12, so stickers are drawn in real colours; a byte outside that range
  // would be grey, and a move between two grey stickers would not show.
  for (int i = 0; i < StickerCount; ++i) Stickers[i] = static_cast<uint8_t>(1 + i % FaceCount);
  const TStickerState position = Stickers;
  const TFrame before = DrawFrame();
  const std::vector<TMeshTriangle> home = OwnTriangles();
  StartTurn(7, LeftButton);
  for (int frame = 1; frame <= 11; ++frame)
    EXPECT_GT(DrawFrame().CountDifferences(before), 1000) << "frame " << frame;
  const TFrame last = DrawFrame();
  const TStickerState committed = Stickers;
  EXPECT_EQ(committed, AfterTurnFace(position, 7, 4));
  // The same position drawn on the untouched mesh.
  size_t i = 0;
  // Writing the saved coordinates back removes the rounding left by the twelve steps, which is why
  // a few pixels may differ below.
  for (int face = 1; face <= FaceCount; ++face)
    for (int entry = 0; entry < OwnTriangleCount; ++entry) *FaceTriangles[face][entry] = home[i++];
  const TFrame reference = DrawFrame();
  EXPECT_LT(last.CountDifferences(reference), 20);
  // Guards against a twelfth frame that still shows the old position.
  EXPECT_GT(last.CountDifferences(before), 1000);
}

}  // namespace
