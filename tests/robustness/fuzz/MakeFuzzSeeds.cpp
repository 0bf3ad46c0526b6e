// Writes the seed inputs of the loader's fuzzing into a folder: the solved
// position, a longer file that starts with it, a short file, an empty one,
// and solved positions with one byte out of range.
#include <fstream>
#include <string>

#include "puzzle/Puzzle.h"

namespace {

void WriteSeed(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  ResetStickers();
  const std::string solved(Stickers.begin(), Stickers.end());
  WriteSeed(folder + "/solved.zto", solved);
  WriteSeed(folder + "/longer.zto", solved + "trailing bytes");
  WriteSeed(folder + "/short.zto", solved.substr(0, 50));
  WriteSeed(folder + "/empty.zto", "");
  for (const char bad : {'\0', '\x0d', '\xff'}) {
    std::string position = solved;
    position[77] = bad;
    WriteSeed(folder + "/bad-byte-" + std::to_string(uint8_t(bad)) + ".zto", position);
  }
  return 0;
}
