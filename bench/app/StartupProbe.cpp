// Starts the program and measures, as a person at the screen would see it,
// the time from process start to the first presented frame (the centre of
// the rendering window turns from black to the puzzle), and the program's
// memory. Then presses Escape and waits for the program to end. The floor,
// a minimal FLTK GL program with the same scene and panel (StartupFloor.cpp),
// is measured in turns with it on the same X server, and the figures with a
// goal are the program's over the floor's.
//   app_startup_probe program floor [runs]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// On the probe's own X server only the measured program has windows: the
// rendering window is the one at least 600 pixels wide.
bool IsRenderingWindow(Display* display, Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display, window, &attributes) && attributes.width >= 600 &&
         attributes.map_state == IsViewable;
}

Window FindRenderingWindow(Display* display) {
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  Window found = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    for (unsigned i = 0; i < count && !found; ++i)
      if (IsRenderingWindow(display, children[i])) found = children[i];
  if (children) XFree(children);
  return found;
}

bool CentreIsDrawn(Display* display, Window window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable)
    return false;
  XImage* image = XGetImage(display, window, attributes.width / 2, attributes.height / 2, 1, 1,
                            AllPlanes, ZPixmap);
  if (!image) return false;
  bool drawn = (XGetPixel(image, 0, 0) & 0xFFFFFF) != 0;
  XDestroyImage(image);
  return drawn;
}

// A field of /proc/<pid>/status in MB, or -1.
double StatusMb(pid_t pid, const char* field) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line, prefix = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
  return -1;
}

void PressEscape(Display* display) {
  KeyCode escape = XKeysymToKeycode(display, XK_Escape);
  XTestFakeKeyEvent(display, escape, True, CurrentTime);
  XSync(display, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  XTestFakeKeyEvent(display, escape, False, CurrentTime);
  XSync(display, False);
}

bool Ended(pid_t pid, int& status) {
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}
struct TStartUp {
  double FirstFrameMs = 0, PeakMb = 0, AnonymousMb = 0, FileMb = 0;
  int ExitStatus = -1;
};

// One start of the program: false if its first frame was never seen.
bool MeasureStartUp(Display* display, const char* program, TStartUp& result) {
  auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  Window window = 0;
  bool drawn = false;
  while (!drawn && Clock::now() - start < std::chrono::seconds(10)) {
    if (!window) window = FindRenderingWindow(display);
    drawn = window && CentreIsDrawn(display, window);
    if (!drawn) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  result.FirstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // a few hundred frames on
  result.PeakMb = StatusMb(pid, "VmHWM");
  result.AnonymousMb = StatusMb(pid, "RssAnon");
  result.FileMb = StatusMb(pid, "RssFile");

  PressEscape(display);
  int status = 0;
  if (!Ended(pid, status)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  result.ExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return drawn;
}
}  // namespace

struct TLeast {
  double FirstFrameMs = 1e9, AnonymousMb = 1e9;
  TStartUp Last;
};

bool MeasureInto(Display* display, const char* program, const char* name, int run, TLeast& least) {
  TStartUp& last = least.Last;
  if (!MeasureStartUp(display, program, last)) {
    std::printf("%s: first frame never seen\n", name);
    return false;
  }
  std::printf("run %d, %s: first frame %.1f ms, own memory %.1f MB, exit status %d\n", run, name,
              last.FirstFrameMs, last.AnonymousMb, last.ExitStatus);
  least.FirstFrameMs = std::min(least.FirstFrameMs, last.FirstFrameMs);
  least.AnonymousMb = std::min(least.AnonymousMb, last.AnonymousMb);
  return true;
}

// Starts the program and the floor in turns, `runs` times each (default
// 5), and records the least first frame and own memory of each.
int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s program floor [runs]\n", argv[0]);
    return 2;
  }
  const int runs = argc == 4 ? std::atoi(argv[3]) : 5;
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  TLeast program, floor;
  for (int run = 1; run <= runs; ++run)
    if (!MeasureInto(display, argv[1], "program", run, program) ||
        !MeasureInto(display, argv[2], "floor", run, floor))
      return 1;
  // Own memory is the anonymous resident memory (RssAnon): heap, stacks and
  // the GL driver's data, most of it Mesa's and LLVM's, which the floor has
  // as well; the mapped files are the shared libraries.
  std::printf("figure: start-up: first presented frame / minimal FLTK GL program's (least of %d)"
              "\t%.2f\t<= 1.1\n", runs, program.FirstFrameMs / floor.FirstFrameMs);
  std::printf("figure: start-up: anonymous memory (RssAnon) / minimal FLTK GL program's\t%.2f\t<= 1.1\n",
              program.AnonymousMb / floor.AnonymousMb);
  std::printf("figure: start-up: first presented frame, ms\t%.1f\t\n", program.FirstFrameMs);
  std::printf("figure: start-up: minimal FLTK GL program's first presented frame, ms\t%.1f\t\n",
              floor.FirstFrameMs);
  std::printf("figure: start-up: anonymous memory (RssAnon), MB\t%.1f\t\n", program.AnonymousMb);
  std::printf("figure: start-up: minimal FLTK GL program's anonymous memory, MB\t%.1f\t\n",
              floor.AnonymousMb);
  std::printf("figure: start-up: peak memory (VmHWM), MB\t%.1f\t\n", program.Last.PeakMb);
  std::printf("figure: start-up: of which mapped files, MB\t%.1f\t\n", program.Last.FileMb);
  return 0;
}
