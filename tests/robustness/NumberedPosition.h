// Positions that carry their own serial number, so that a file shows which
// save wrote it: bytes 0..8 are the number's base-12 digits plus 1, the rest
// follow from the number, and every byte is a colour index 1..12. Two
// consecutive numbers differ in every byte from 9 on, so a file mixed from
// two saves decodes to neither of them.
#pragma once

#include <cstdint>
#include <optional>

#include "puzzle/Puzzle.h"

TStickerState NumberedPosition(uint64_t number);

// The number of a numbered position, or nothing for any other bytes.
std::optional<uint64_t> NumberOfPosition(const TStickerState& position);
