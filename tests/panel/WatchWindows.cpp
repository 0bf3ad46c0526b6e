// Prints, in the order the X server reports them, the unmapping and the
// destruction of the windows given by id, until every one is destroyed or
// the time runs out:   watch_windows seconds window-id...
// Lines: "unmap <id>" and "destroy <id>", ids as given.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  const double seconds = std::atof(argv[1]);
  std::set<Window> alive;
  for (int i = 2; i < argc; ++i) {
    const Window window = std::strtoul(argv[i], nullptr, 0);
    XSelectInput(display, window, StructureNotifyMask);
    alive.insert(window);
  }
  XSync(display, False);
  std::puts("watching");
  std::fflush(stdout);
  const std::time_t end = std::time(nullptr) + static_cast<std::time_t>(seconds);
  while (!alive.empty() && std::time(nullptr) < end) {
    if (!XPending(display)) {
      struct timespec pause{0, 10 * 1000 * 1000};
      nanosleep(&pause, nullptr);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == UnmapNotify) {
      std::printf("unmap %lu\n", event.xunmap.window);
    } else if (event.type == DestroyNotify) {
      std::printf("destroy %lu\n", event.xdestroywindow.window);
      alive.erase(event.xdestroywindow.window);
    }
    std::fflush(stdout);
  }
  XCloseDisplay(display);
  return alive.empty() ? 0 : 1;
}
