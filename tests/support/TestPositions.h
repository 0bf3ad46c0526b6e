// Positions that the tests compare against.
#pragma once

#include "puzzle/Puzzle.h"

inline TStickerState SolvedPosition() {
  TStickerState solved;
  for (int i = 0; i < StickerCount; ++i) solved[i] = static_cast<uint8_t>(i / StickersPerFace + 1);
  return solved;
}

// A valid position that differs from the solved one almost everywhere.
inline TStickerState OtherPosition() {
  TStickerState other;
  for (int i = 0; i < StickerCount; ++i) other[i] = static_cast<uint8_t>((i * 7) % FaceCount + 1);
  return other;
}

// Every byte distinct, 124..255: each sticker can be traced, and a turn has
// to carry values that are no colour at all.
inline TStickerState DistinctBytePosition() {
  TStickerState bytes;
  for (int i = 0; i < StickerCount; ++i) bytes[i] = static_cast<uint8_t>(i + 124);
  return bytes;
}
