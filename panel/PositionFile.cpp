/*
 * Moves a position between disk and memory as raw bytes, checking it only on loading.
 */
#include "panel/PositionFile.h"

#include <algorithm>

#include "platform/fileio/FileIO.h"

namespace {

bool IsColourIndex(uint8_t value) {
  // Zero is no colour, so a zero-filled file fails too.
  return value >= 1 && value <= FaceCount;
}

}  // namespace

void LoadPosition(const std::string& path, TStickerState& stickers) {
  // Read and checked here first, so a throw leaves the caller's stickers unchanged.
  TStickerState loaded;
  TFile file = OpenForReading(path);
  BlockRead(file, loaded.data(), loaded.size());
  CloseFile(file);
  if (!std::all_of(loaded.begin(), loaded.end(), IsColourIndex)) throw EInvalidPositionFile();
  stickers = loaded;
}

void SavePosition(const std::string& path, const TStickerState& stickers) {
  ReplaceFileContents(path, stickers.data(), stickers.size());
}
