// The mouse and the keys on the rendering window, through real X events and
// the real frame loop.
#include "AppTestSupport.h"

#include <X11/XKBlib.h>

#include <cmath>
#include <sstream>

#include "platform/GL.h"
#include "puzzle/Puzzle.h"
#include "render/Render.h"
#include "tests/mesh/MeshTestSupport.h"

namespace {

constexpr int CentreX = 400, CentreY = 300;  // face 7's centre sticker at start

TStickerState SolvedTurned(uint8_t face, uint8_t fifths) {
  TStickerState saved = Stickers;
  ResetStickers();
  TurnFace(face, fifths);
  TStickerState turned = Stickers;
  Stickers = saved;
  return turned;
}

struct ClickCase {
  const char* name;
  int button;
  std::vector<KeySym> held;
  int32_t degrees;  // the turn started: + counter-clockwise seen from outside
  // The same turn in single fifth-turns of the puzzle state, which run
  // clockwise on face 7 (a mirror image of face 1): 4 of them make one
  // counter-clockwise fifth.
  uint8_t fifths;
};

void PrintTo(const ClickCase& c, std::ostream* out) { *out << c.name; }

class ClickTest : public AppTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, AClickOnFace7sCentreTurnsItThatWay) {
  const ClickCase& c = GetParam();
  int32_t faceAtPress = 0, degreesAtPress = 0;
  float viewBefore = 0;
  bool draggingAfterPress = true;
  std::vector<Step> script = Wait(2);
  script << [&] {
    viewBefore = ViewAngleX;
    xinput::MoveInto(RenderingWindow(), CentreX, CentreY);
    for (KeySym key : c.held) xinput::Key(key, true);
    xinput::Button(c.button, true);
  };
  script << [&] {
    faceAtPress = ActiveTurnFace;
    degreesAtPress = TurnDegreesLeft;
    draggingAfterPress = Dragging;
    xinput::MoveInto(RenderingWindow(), CentreX + 30, CentreY);
    xinput::Button(c.button, false);
    for (KeySym key : c.held) xinput::Key(key, false);
  };
  script << Wait(20) << [] { PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1); };
  TStickerState expected = SolvedTurned(7, c.fifths);
  ASSERT_EQ(RunLoop(script), 0);
  EXPECT_EQ(faceAtPress, 7);
  // One frame has advanced the turn by 6 degrees when it is looked at.
  EXPECT_EQ(degreesAtPress, c.degrees - (c.degrees > 0 ? 6 : -6));
  EXPECT_FALSE(draggingAfterPress) << "a press that turns a face does not drag the view";
  EXPECT_EQ(ViewAngleX, viewBefore);
  EXPECT_EQ(TurnDegreesLeft, 0);
  EXPECT_TRUE(Stickers == expected) << "the turn was committed after its 12 frames";
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ClickTest,
    ::testing::Values(ClickCase{"Left", 1, {}, 72, 4}, ClickCase{"Right", 3, {}, -72, 1},
                      ClickCase{"ShiftLeft", 1, {XK_Shift_L}, -72, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppTest, APressOnAFaceWhileATurnRunsDragsTheViewInstead) {
  int32_t secondFace = -1;
  bool draggingAfterSecondPress = false;
  std::vector<Step> script = Wait(2);
  script << [] { xinput::ClickIn(RenderingWindow(), CentreX, CentreY, 1); };
  script << [&] {
    ASSERT_NE(TurnDegreesLeft, 0);
    xinput::MoveInto(RenderingWindow(), CentreX, CentreY);
    xinput::Button(3, true);
  };
  script << [&] {
    draggingAfterSecondPress = Dragging;
    secondFace = ActiveTurnFace;
    xinput::Button(3, false);
  };
  script << Wait(20) << [] { PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1); };
  TStickerState expected = SolvedTurned(7, 4);
  ASSERT_EQ(RunLoop(script), 0);
  EXPECT_TRUE(draggingAfterSecondPress);
  EXPECT_EQ(secondFace, 7);
  EXPECT_TRUE(Stickers == expected) << "only the first press turned the face";
}

TEST_F(AppTest, EscapeWhileThePanelHasTheFocusDoesNothingUntilTheWindowHasItBack) {
  int framesAfterPanelEscape = 0;
  auto holdEscape = [] {
    xinput::Key(XK_Escape, true);
  };
  std::vector<Step> script = Wait(2);
  script << [] { xinput::ClickIn(PanelWindow(), 80, 36, 1); };  // between two buttons
  script << Wait(2) << holdEscape << Wait(10) << [&] {
    xinput::Key(XK_Escape, false);
    framesAfterPanelEscape = FramesPresented();
    xinput::ClickIn(RenderingWindow(), 40, 500, 1);
  };
  script << Wait(3) << holdEscape << Wait(100);
  int result = RunLoop(script);
  xinput::Key(XK_Escape, false);
  ASSERT_EQ(result, 0);
  EXPECT_GE(framesAfterPanelEscape, 15) << "Escape on the panel did not end the loop";
  EXPECT_LT(FramesPresented(), 40) << "Escape ended it once the window had the focus again";
}

TEST_F(AppTest, APressOnTheBackgroundDragsTheViewHalfADegreePerPixelUntilRelease) {
  // The bottom left corner is background; the panel may cover the top left.
  float startX = 0, startY = 0, movedX = 0, movedY = 0;
  bool draggingWhileHeld = false, draggingAfterRelease = true;
  int32_t turnWhileHeld = 0;
  TStickerState before{};
  std::vector<Step> script = Wait(2);
  script << [&] {
    startX = ViewAngleX;
    startY = ViewAngleY;
    before = Stickers;
    xinput::MoveInto(RenderingWindow(), 40, 500);
    xinput::Button(1, true);
  };
  script << [&] {
    draggingWhileHeld = Dragging;
    turnWhileHeld = TurnDegreesLeft;
    xinput::MoveInto(RenderingWindow(), 80, 510);
  };
  script << [&] {
    movedX = ViewAngleX - startX;
    movedY = ViewAngleY - startY;
    xinput::Button(1, false);
  };
  script << [&] {
    draggingAfterRelease = Dragging;
    xinput::MoveInto(RenderingWindow(), 200, 400);
  };
  script << Wait(2) << [] { PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1); };
  ASSERT_EQ(RunLoop(script), 0);
  EXPECT_TRUE(draggingWhileHeld);
  EXPECT_EQ(turnWhileHeld, 0) << "the press started a turn";
  EXPECT_EQ(Stickers, before) << "a face was turned";
  EXPECT_FLOAT_EQ(movedX, 20.0f) << "horizontal movement turns about x";
  EXPECT_FLOAT_EQ(movedY, 5.0f);
  EXPECT_FALSE(draggingAfterRelease);
  EXPECT_FLOAT_EQ(ViewAngleX - startX, 20.0f) << "movement after the release does nothing";
}

// Draws the solved puzzle as the loop would now and looks, for every face
// turned well towards the eye, at the pixel where the camera shows its
// centre for these view angles: it must be the face's colour. Returns the
// faces looked at, and what was wrong, one line a face.
int LookAtEveryFaceInSight(double viewAngleX, double viewAngleY, std::string& wrong) {
  DrawScene();  // both the spin and the turn are still
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  std::ostringstream out;
  int looked = 0;
  for (int face = 1; face <= FaceCount; ++face) {
    const TCameraSight sight = SeenByTheCamera(FaceTriangles[face][0]->V1, viewAngleX,
                                               viewAngleY, viewport[2], viewport[3]);
    if (sight.Facing < 0.25) continue;
    ++looked;
    const int x = static_cast<int>(std::floor(sight.X));
    const int y = static_cast<int>(std::floor(sight.Y));
    uint8_t rgb[3] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(viewport[0] + x, viewport[1] + viewport[3] - 1 - y, 1, 1, GL_RGB,
                 GL_UNSIGNED_BYTE, rgb);
    const TColour& c = FaceColours[face - 1];
    if (rgb[0] != c.Red || rgb[1] != c.Green || rgb[2] != c.Blue)
      out << "face " << face << " at " << x << ", " << y << " shows (" << int(rgb[0]) << ", "
          << int(rgb[1]) << ", " << int(rgb[2]) << ")\n";
  }
  wrong = out.str();
  return looked;
}

// A drag turns the puzzle the way the pointer goes, as the camera shows it:
// 60 pixels to the right carry face 7 to the right of the middle, at the
// same height; then 60 back and 127 down bring face 10, the face above it,
// to the front. Every face in sight must stand where the camera puts it for
// half a degree per pixel.
TEST_F(AppTest, ADragTurnsThePuzzleTheWayThePointerGoes) {
  std::string wrongAfterRight = "not looked", wrongAfterDown = "not looked";
  int lookedAfterRight = 0, lookedAfterDown = 0;
  std::vector<Step> script = Wait(2);
  script << [] {
    xinput::MoveInto(RenderingWindow(), 40, 500);
    xinput::Button(1, true);
  };
  script << Wait(3) << [] { xinput::MoveInto(RenderingWindow(), 100, 500); };
  script << Wait(3) << [] { xinput::Button(1, false); };
  script << Wait(3) << [&] {
    lookedAfterRight = LookAtEveryFaceInSight(30, 0, wrongAfterRight);
    xinput::MoveInto(RenderingWindow(), 100, 400);
    xinput::Button(1, true);
  };
  script << Wait(3) << [] { xinput::MoveInto(RenderingWindow(), 40, 527); };
  script << Wait(3) << [] { xinput::Button(1, false); };
  script << Wait(3) << [&] {
    lookedAfterDown = LookAtEveryFaceInSight(0, 63.5, wrongAfterDown);
    PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1);
  };
  ASSERT_EQ(RunLoop(script), 0);
  // The mesh, built when the window was created, stays as built: no spin, no turn.
  const TCameraSight right = SeenByTheCamera(FaceTriangles[7][0]->V1, 30, 0);
  const TCameraSight down = SeenByTheCamera(FaceTriangles[10][0]->V1, 0, 63.5);
  ASSERT_GT(right.X, CentreX + 40);
  ASSERT_NEAR(right.Y, CentreY, 0.5);
  ASSERT_NEAR(down.X, CentreX, 0.5);
  ASSERT_NEAR(down.Y, CentreY, 0.5);
  EXPECT_GE(lookedAfterRight, 4);
  EXPECT_EQ(wrongAfterRight, "") << "after the drag to the right";
  EXPECT_GE(lookedAfterDown, 4);
  EXPECT_EQ(wrongAfterDown, "") << "after the drag down";
}

// Press, movement and release that reach the program together, as a quick
// flick or a busy machine delivers them: the drag still follows the pointer
// to where the button came up.
TEST_F(AppTest, AQuickDragWhoseReleaseComesWithItsMovementTurnsTheViewAllTheWay) {
  float startX = 0, startY = 0;
  std::vector<Step> script = Wait(2);
  script << [&] {
    startX = ViewAngleX;
    startY = ViewAngleY;
    xinput::MoveInto(RenderingWindow(), 40, 500);
    xinput::Button(1, true);
    xinput::MoveInto(RenderingWindow(), 60, 504);
    xinput::MoveInto(RenderingWindow(), 80, 510);
    xinput::Button(1, false);
  };
  script << Wait(3) << [] { PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1); };
  ASSERT_EQ(RunLoop(script), 0);
  EXPECT_FALSE(Dragging);
  EXPECT_FLOAT_EQ(ViewAngleX - startX, 20.0f);
  EXPECT_FLOAT_EQ(ViewAngleY - startY, 5.0f);
}

// Away from the screen's top left corner, so that the pointer can leave the
// window on every side.
AppTest::Step MoveWindowAwayFromTheCorner() {
  return [] {
    XMoveWindow(xinput::Connection(), AppTest::RenderingWindow(), 150, 150);
    XSync(xinput::Connection(), False);
  };
}

// While the button is held the window goes on receiving movement beyond its
// left and top edges, at negative client coordinates; the view keeps turning
// half a degree per pixel there and does not jump on the way out or back.
TEST_F(AppTest, ADragPastTheLeftAndTopEdgesKeepsTurningTheViewSmoothly) {
  float startX = 0, startY = 0, outLeftX = 0, outLeftY = 0, outTopY = 0, backX = 0, backY = 0;
  std::vector<Step> script = Wait(2) << MoveWindowAwayFromTheCorner() << Wait(3);
  script << Wait(3) << [&] {
    startX = ViewAngleX;
    startY = ViewAngleY;
    xinput::MoveInto(RenderingWindow(), 40, 500);
    xinput::Button(1, true);
  };
  script << Wait(3) << [] { xinput::MoveInto(RenderingWindow(), -20, 500); };
  script << Wait(3) << [&] {
    outLeftX = ViewAngleX - startX;
    outLeftY = ViewAngleY - startY;
    xinput::MoveInto(RenderingWindow(), -20, -40);
  };
  script << Wait(3) << [&] {
    outTopY = ViewAngleY - startY;
    xinput::MoveInto(RenderingWindow(), 40, 500);
  };
  script << Wait(3) << [&] {
    backX = ViewAngleX - startX;
    backY = ViewAngleY - startY;
    xinput::Button(1, false);
  };
  script << Wait(2) << [] { PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1); };
  ASSERT_EQ(RunLoop(script), 0);
  EXPECT_FLOAT_EQ(outLeftX, -30.0f) << "60 pixels left, 20 of them outside";
  EXPECT_FLOAT_EQ(outLeftY, 0.0f);
  EXPECT_FLOAT_EQ(outTopY, -270.0f) << "540 pixels up, 40 of them outside";
  EXPECT_FLOAT_EQ(backX, 0.0f);
  EXPECT_FLOAT_EQ(backY, 0.0f);
}

// Half a turn of the view brings face 1 to the front, with face 7's centre
// right behind its own: a click on it turns face 1, the face the user sees.
TEST_F(AppTest, AClickOnAFaceInFrontTurnsItNotTheFaceBehindIt) {
  float turned = 0;
  int32_t face = 0;
  std::vector<Step> script = Wait(2);
  script << Wait(3) << [] {
    xinput::MoveInto(RenderingWindow(), 40, 500);
    xinput::Button(1, true);
  };
  script << Wait(3) << [] { xinput::MoveInto(RenderingWindow(), 400, 500); };
  script << Wait(3) << [&] {
    turned = ViewAngleX;
    xinput::Button(1, false);
  };
  script << Wait(3) << [] { xinput::ClickIn(RenderingWindow(), CentreX, CentreY, 1); };
  script << Wait(20) << [&] {
    face = ActiveTurnFace;  // the face of the last turn, kept after it ends
    PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1);
  };
  TStickerState expected = SolvedTurned(1, 1);
  ASSERT_EQ(RunLoop(script), 0);
  EXPECT_FLOAT_EQ(turned, 180.0f);
  EXPECT_EQ(face, 1);
  EXPECT_TRUE(Stickers == expected) << "face 1 turned counter-clockwise, one fifth";
}

// Where the grey ring stickers show in the picture the loop draws: points
// well inside them, across the solid. The line of sight through many of them
// goes on through the centre of a face behind.
std::vector<std::pair<int, int>> RingPoints() {
  RECT client{};
  GetClientRect(GLWindowHandle, &client);
  const int width = client.right, height = client.bottom;
  DrawScene();  // both the spin and the turn are still
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  auto grey = [&](int x, int y) {
    const uint8_t* p = &rgb[(static_cast<size_t>(height - 1 - y) * width + x) * 3];
    return p[0] == 128 && p[1] == 128 && p[2] == 128;
  };
  std::vector<std::pair<int, int>> points;
  for (int y = 180; y < 420; y += 12)
    for (int x = 280; x < 520; x += 12) {
      bool inside = true;
      for (int d = -3; d <= 3 && inside; ++d) inside = grey(x + d, y) && grey(x, y + d);
      if (inside) points.push_back({x, y});
    }
  return points;
}

// A click on a ring sticker turns nothing, though a hidden centre lies
// behind it: the pick takes the sticker nearest the eye.
TEST_F(AppTest, AClickOnARingStickerTurnsNothingThoughACentreLiesBehindIt) {
  std::vector<std::pair<int, int>> points;
  TStickerState greyed{};
  int turnsStarted = 0;
  std::vector<Step> script = Wait(2);
  script << [&] {
    for (int face = 1; face <= FaceCount; ++face)
      for (int position = 1; position < CentrePosition; ++position)
        Stickers[StickerIndex(face, position)] = 0;
    greyed = Stickers;
    points = RingPoints();
  };
  constexpr size_t Clicks = 40;
  for (size_t k = 0; k < Clicks; ++k) {
    script << [&, k] {
      if (k >= points.size()) return;
      const auto [x, y] = points[k * points.size() / Clicks];
      xinput::ClickIn(RenderingWindow(), x, y, 1);
    };
    script << Wait(2) << [&] { turnsStarted += TurnDegreesLeft != 0; };
  }
  script << [] { PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1); };
  ASSERT_EQ(RunLoop(script), 0);
  EXPECT_GE(points.size(), Clicks) << "too few ring stickers in sight";
  EXPECT_EQ(turnsStarted, 0);
  EXPECT_TRUE(Stickers == greyed) << "a face was turned";
}

int CaptureChanges = 0;
void CountCaptureChanges(HWND window, UINT message, WPARAM, LPARAM) {
  if (window == GLWindowHandle && message == WM_CAPTURECHANGED) ++CaptureChanges;
}

// The press captures the mouse, so the release reaches the window wherever
// it happens; it ends the drag and the capture. Moving back in with no
// button held leaves the view alone.
TEST_F(AppTest, AReleaseOutsideTheWindowEndsTheDragAndTheCapture) {
  float released = 0;
  bool draggingAfterRelease = true;
  std::vector<Step> script = Wait(2) << MoveWindowAwayFromTheCorner() << Wait(3);
  script << Wait(3) << [] {
    CaptureChanges = 0;
    LayerMessageSpy = CountCaptureChanges;
    xinput::MoveInto(RenderingWindow(), 40, 500);
    xinput::Button(1, true);
  };
  script << Wait(3) << [] { xinput::MoveInto(RenderingWindow(), -30, 500); };
  script << Wait(3) << [] { xinput::Button(1, false); };
  script << Wait(3) << [&] {
    released = ViewAngleX;
    draggingAfterRelease = Dragging;
    xinput::MoveInto(RenderingWindow(), 200, 300);
  };
  script << Wait(3) << [] { xinput::MoveInto(RenderingWindow(), 300, 250); };
  script << Wait(2) << [] {
    LayerMessageSpy = nullptr;
    PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1);
  };
  ASSERT_EQ(RunLoop(script), 0);
  EXPECT_FLOAT_EQ(released, -35.0f);
  EXPECT_FALSE(draggingAfterRelease);
  EXPECT_EQ(CaptureChanges, 1) << "the release ended the capture";
  EXPECT_FLOAT_EQ(ViewAngleX, released) << "movement after the release turned the view";
}

// Another window takes the focus, and with it the capture, in the middle of
// a drag: the drag ends, and the button still held turns nothing.
TEST_F(AppTest, ACaptureLostToAnotherWindowEndsTheDrag) {
  float lost = 0;
  bool draggingAfterLoss = true;
  std::vector<Step> script = Wait(2);
  script << Wait(3) << [] {
    CaptureChanges = 0;
    LayerMessageSpy = CountCaptureChanges;
    xinput::MoveInto(RenderingWindow(), 40, 500);
    xinput::Button(1, true);
  };
  script << Wait(3) << [] { xinput::MoveInto(RenderingWindow(), 60, 500); };
  script << Wait(3) << [] {
    XSetInputFocus(xinput::Connection(), PanelWindow(), RevertToParent, CurrentTime);
    XSync(xinput::Connection(), False);
  };
  script << Wait(2) << [&] {
    lost = ViewAngleX;
    draggingAfterLoss = Dragging;
    xinput::MoveInto(RenderingWindow(), 200, 500);
  };
  script << Wait(2) << [] { xinput::Button(1, false); };
  script << Wait(2) << [] {
    LayerMessageSpy = nullptr;
    PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1);
  };
  ASSERT_EQ(RunLoop(script), 0);
  EXPECT_FLOAT_EQ(lost, 10.0f);
  EXPECT_FALSE(draggingAfterLoss);
  EXPECT_EQ(CaptureChanges, 1);
  EXPECT_FLOAT_EQ(ViewAngleX, lost) << "movement after the loss turned the view";
}

int KeyDowns = 0;
void CountKeyDowns(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_KEYDOWN && wParam == 'D') ++KeyDowns;
}

// D is held until the server has repeated it twice (at a quick rate set
// for the test), at most some 300 frames.
TEST_F(AppTest, AAndDChangeTheSpinByATenthOnEveryKeyDownRepeatsIncluded) {
  constexpr int Wanted = 3;  // the press and two repeats
  float start = 0, afterA = 0, afterD = 0;
  bool held = false;
  int framesSinceRelease = -1;
  std::vector<Step> script = Wait(2);
  script << [&] {
    start = SpinStep;
    xinput::Tap(XK_a);
  };
  script << Wait(2) << [&] {
    afterA = SpinStep;
    KeyDowns = 0;
    LayerMessageSpy = CountKeyDowns;
    XAutoRepeatOn(xinput::Connection());
    XkbSetAutoRepeatRate(xinput::Connection(), XkbUseCoreKbd, 200, 50);
    xinput::Key(XK_d, true);
    held = true;
  };
  const Step releaseAfterTheRepeats = [&] {
    if (held && (KeyDowns >= Wanted || framesSinceRelease == -2)) {
      xinput::Key(XK_d, false);
      held = false;
      framesSinceRelease = 0;
    } else if (!held && framesSinceRelease >= 0 && ++framesSinceRelease == 3) {
      afterD = SpinStep;
      LayerMessageSpy = nullptr;
      PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1);
    }
  };
  script << std::vector<Step>(300, releaseAfterTheRepeats);
  script << [&] { framesSinceRelease = held ? -2 : framesSinceRelease; };
  script << std::vector<Step>(5, releaseAfterTheRepeats);
  ASSERT_EQ(RunLoop(script), 0);
  EXPECT_NEAR(afterA - start, -0.1f, 1e-5f);
  EXPECT_GE(KeyDowns, Wanted) << "the press and two repeats";
  EXPECT_NEAR(afterD - afterA, 0.1f * KeyDowns, 1e-4f) << KeyDowns << " key-downs of D";
}

TEST_F(AppTest, SpaceResetsThePuzzle) {
  bool scrambled = false, solvedAfter = false;
  std::vector<Step> script = Wait(2);
  script << [&] {
    Scramble(30);
    scrambled = Stickers != SolvedTurned(1, 0);
    xinput::Tap(XK_space);
  };
  script << Wait(2) << [&] {
    solvedAfter = Stickers == SolvedTurned(1, 0);
    PostMessageA(GLWindowHandle, WM_KEYDOWN, VK_ESCAPE, 1);
  };
  ASSERT_EQ(RunLoop(script), 0);
  EXPECT_TRUE(scrambled);
  EXPECT_TRUE(solvedAfter);
}

}  // namespace
