// Prints the position after the first Scramble(200) of a fresh process.
#include <cstdio>

#include "puzzle/Puzzle.h"

int main() {
  ResetStickers();
  Scramble(200);
  for (uint8_t colour : Stickers) std::printf("%d ", colour);
  std::printf("\n");
  return 0;
}
