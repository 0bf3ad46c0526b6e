// The puzzle position and the fifth-turn that changes it.
//
// Faces are numbered 1..12 and the sticker positions of a face 1..11:
// positions 1..10 form the ring (odd ones corners, even ones edges) and 11 is
// the centre. Byte 11*(f-1) + (k-1) of the state holds the colour index of
// face f, position k; the same 132 bytes are the position file's format.
#pragma once

#include <array>
#include <cstdint>

constexpr int FaceCount = 12;
constexpr int StickersPerFace = 11;
constexpr int RingLength = 10;
constexpr int CentrePosition = 11;
constexpr int StickerCount = FaceCount * StickersPerFace;

using TStickerState = std::array<uint8_t, StickerCount>;

// The one position of the program. All zero until ResetStickers first runs.
extern TStickerState Stickers;

constexpr int StickerIndex(int face, int position) {
  return StickersPerFace * (face - 1) + (position - 1);
}

struct TColour {
  uint8_t Red, Green, Blue;
};

// FaceColours[c - 1] is colour index c; colour c is face c's solved colour.
extern const std::array<TColour, FaceCount> FaceColours;

// A strip of three stickers (corner, edge, corner) of a neighbouring face:
// positions Start, Start+1 and Start+2 of Face, wrapping past 10 to 1.
// With Flip 2 the stickers a turn copies into this strip arrive reversed.
struct TStripRef {
  uint8_t Face;
  uint8_t Start;
  uint8_t Flip;
};

constexpr int StripsPerFace = 5;

// NeighbourStrips[f - 1] is the row of turning face f.
extern const std::array<std::array<TStripRef, StripsPerFace>, FaceCount> NeighbourStrips;

void ResetStickers();

// One fifth-turn of face (1..12): the ring moves forward two positions and
// every strip of the row receives the stickers of the next strip.
void TurnFaceOnce(uint8_t face);

void TurnFace(uint8_t face, uint8_t times);

// count random turns of random faces; zero or negative does nothing.
void Scramble(int32_t count);
