// The animated fifth-turn of one face: 12 frames of 6 degrees, then the
// layer goes back home and the turn is committed to the sticker state.
// DrawScene takes one step per frame; a pick starts a turn.
#include "mesh/Mesh.h"
#include "puzzle/Puzzle.h"
#include "render/Render.h"

int32_t ActiveTurnFace = 0;
int32_t TurnDegreesLeft = 0;

namespace {

constexpr uint32_t LeftButtonAlone = 1;  // MK_LBUTTON and no other key-state flag
constexpr int32_t FifthTurnDegrees = 72;
constexpr int32_t TurnStepDegrees = 6;
constexpr float StepsPerFifth = 12.0f;

void CommitTurn(uint8_t timesForFirstHalf, uint8_t timesForSecondHalf) {
  const bool firstHalf = ActiveTurnFace <= FaceCount / 2;
  TurnFace(static_cast<uint8_t>(ActiveTurnFace), firstHalf ? timesForFirstHalf : timesForSecondHalf);
}

}  // namespace

void StartTurn(int32_t face, uint32_t buttonState) {
  if (!IsMeshFace(face)) return;
  ActiveTurnFace = face;
  TurnDegreesLeft = buttonState == LeftButtonAlone ? FifthTurnDegrees : -FifthTurnDegrees;
}

// One TurnFaceOnce moves the ring two positions on, which is counter-
// clockwise on faces 1..6 and clockwise on their mirror images 7..12.
void AdvanceTurn() {
  if (TurnDegreesLeft > 0) {
    TurnLayerGeometry(ActiveTurnFace, 1.0f);
    TurnDegreesLeft -= TurnStepDegrees;
    if (TurnDegreesLeft != 0) return;
    TurnLayerGeometry(ActiveTurnFace, -StepsPerFifth);
    CommitTurn(1, 4);
  } else if (TurnDegreesLeft < 0) {
    TurnLayerGeometry(ActiveTurnFace, -1.0f);
    TurnDegreesLeft += TurnStepDegrees;
    if (TurnDegreesLeft != 0) return;
    TurnLayerGeometry(ActiveTurnFace, StepsPerFifth);
    CommitTurn(4, 1);
  }
}
