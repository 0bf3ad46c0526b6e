// Every input is a position file. It either loads exactly its first 132
// bytes, when there are 132 and all of them are colour indices 1..12, or it
// leaves Stickers as they were and raises an error: "Read beyond end of
// file" (code 100) for a short file, an invalid position file otherwise.
// Anything else aborts, and so does every sanitizer report.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "panel/PositionFile.h"
#include "platform/fileio/FileIO.h"

namespace {

// The inputs go to a file in memory, loaded through its /proc path.
const std::string& InputPath() {
  static const std::string path = [] {
    const int fd = memfd_create("position", 0);
    if (fd < 0) std::abort();
    return "/proc/self/fd/" + std::to_string(fd);
  }();
  return path;
}

void WriteInput(const uint8_t* data, size_t size) {
  const int fd = std::stoi(InputPath().substr(sizeof "/proc/self/fd/" - 1));
  if (ftruncate(fd, 0) != 0) std::abort();
  if (size > 0 && pwrite(fd, data, size, 0) != ssize_t(size)) std::abort();
}

bool IsPosition(const uint8_t* data, size_t size) {
  return size >= StickerCount &&
         std::all_of(data, data + StickerCount, [](uint8_t b) { return b >= 1 && b <= FaceCount; });
}

// What Stickers holds before each load: no file can leave it like this by
// accident, since 0 is not a colour index.
TStickerState Before() {
  TStickerState before;
  for (size_t i = 0; i < before.size(); ++i) before[i] = uint8_t(i % 3 == 0 ? 0 : 200 + i % 50);
  return before;
}

[[noreturn]] void Fault(const char* what) {
  std::fprintf(stderr, "position loader fault: %s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteInput(data, size);
  static const TStickerState before = Before();
  Stickers = before;
  const bool valid = IsPosition(data, size);
  try {
    LoadPosition(InputPath(), Stickers);
  } catch (const EInOutError& error) {
    if (size >= StickerCount) Fault("an I/O error for a file of 132 bytes or more");
    if (error.ErrorCode != ioReadBeyondEnd) Fault("a short file gave another code than 100");
    if (Stickers != before) Fault("a short file changed Stickers");
    return 0;
  } catch (const EInvalidPositionFile&) {
    if (valid) Fault("a valid position was refused");
    if (size < StickerCount) Fault("a short file was called invalid instead of short");
    if (Stickers != before) Fault("an invalid file changed Stickers");
    return 0;
  }
  if (!valid) Fault("an invalid file loaded without an error");
  if (!std::equal(Stickers.begin(), Stickers.end(), data)) Fault("the loaded bytes differ");
  return 0;
}
