#include "Figures.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

std::string Scientific(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3e", value);
  return text;
}

void RecordFigure(const std::string& name, const std::string& value, const std::string& bound) {
  const std::string line = name + "\t" + value + "\t" + bound + "\n";
  std::fputs(("figure: " + line).c_str(), stdout);
  // One write with O_APPEND, so that tests running side by side never
  // interleave their lines.
  const int fd = open(VOZ_FIGURES_FILE, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const ssize_t written = write(fd, line.data(), line.size());
  (void)written;
  close(fd);
}
