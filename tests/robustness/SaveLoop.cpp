// Saves numbered positions onto one file, one after another, until it is
// killed: robust_save_loop TARGET FIRST. After each save has returned, its
// number goes to standard output as 8 raw bytes, so that whoever kills the
// loop knows the last save that completed. Before the first save it reports
// FIRST - 1, which says that the loop has started.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "NumberedPosition.h"
#include "panel/PositionFile.h"

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string target = argv[1];
  const uint64_t first = std::strtoull(argv[2], nullptr, 10);
  const uint64_t started = first - 1;
  if (write(STDOUT_FILENO, &started, sizeof started) != sizeof started) return 1;
  for (uint64_t number = first;; ++number) {
    SavePosition(target, NumberedPosition(number));
    if (write(STDOUT_FILENO, &number, sizeof number) != sizeof number) return 1;
  }
}
