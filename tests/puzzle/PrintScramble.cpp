// Prints the position after the first Scramble(200) of a fresh process, or
// with a path writes its 132 bytes there as a position file.
#include <cstdio>

#include "puzzle/Puzzle.h"

int main(int argc, char** argv) {
  ResetStickers();
  Scramble(200);
  if (argc > 1) {
    std::FILE* file = std::fopen(argv[1], "wb");
    const bool written = file && std::fwrite(Stickers.data(), 1, Stickers.size(), file) == Stickers.size();
    return file && std::fclose(file) == 0 && written ? 0 : 1;
  }
  for (uint8_t colour : Stickers) std::printf("%d ", colour);
  std::printf("\n");
  return 0;
}
