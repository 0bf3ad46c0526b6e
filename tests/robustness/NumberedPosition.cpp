/*
 * Turns a number into a full position and back; decoding rebuilds the whole position to check the
 * bytes that carry no digit.
 */
#include "NumberedPosition.h"

namespace {
constexpr int DigitCount = 9;
}

TStickerState NumberedPosition(uint64_t number) {
  TStickerState position;
  uint64_t rest = number;
  // Lowest digit first: 13 gives bytes 2, 2, then seven 1s.
  for (int i = 0; i < DigitCount; ++i, rest /= FaceCount)
    position[i] = static_cast<uint8_t>(1 + rest % FaceCount);
  for (int i = DigitCount; i < StickerCount; ++i)
    position[i] = static_cast<uint8_t>(1 + (number + uint64_t(i) * 5) % FaceCount);
  return position;
}

std::optional<uint64_t> NumberOfPosition(const TStickerState& position) {
  uint64_t number = 0;
  for (int i = DigitCount - 1; i >= 0; --i) {
    if (position[i] < 1 || position[i] > FaceCount) return std::nullopt;
    number = number * FaceCount + (position[i] - 1);
  }
  // Numbers 12^9 apart share one position, so the smallest is returned.
  if (NumberedPosition(number) != position) return std::nullopt;
  return number;
}
