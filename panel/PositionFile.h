// The position file: exactly the 132 bytes of a TStickerState, face by face,
// with no header. Only regular files are loaded and saved: a FIFO, device,
// socket or folder is refused at once. Failures raise EInOutError
// (platform/fileio/FileIO.h) or EInvalidPositionFile, and leave the position
// and the file as they were.
#pragma once

#include <stdexcept>
#include <string>

#include "puzzle/Puzzle.h"

class EInvalidPositionFile : public std::runtime_error {
 public:
  EInvalidPositionFile() : std::runtime_error("Invalid position file.") {}
};

// Replaces stickers by the first 132 bytes of the file, only when there are
// 132 of them and every one is a colour index 1..12.
void LoadPosition(const std::string& path, TStickerState& stickers);

// Writes the 132 bytes of stickers to the file, keeping the file what it was
// (owner, links, attributes, mode): see ReplaceFileContents.
void SavePosition(const std::string& path, const TStickerState& stickers);
