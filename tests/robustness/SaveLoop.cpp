// Saves numbered positions onto one file, one after another, until it is
// killed: robust_save_loop TARGET FIRST. After each save has returned, its
// number goes to standard output as 8 raw bytes, so that whoever kills the
// loop knows the last save that completed.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "NumberedPosition.h"
#include "panel/PositionFile.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string target = argv[1];
  for (uint64_t number = std::strtoull(argv[2], nullptr, 10);; ++number) {
    SavePosition(target, NumberedPosition(number));
    if (write(STDOUT_FILENO, &number, sizeof number) != sizeof number) return 1;
  }
}
