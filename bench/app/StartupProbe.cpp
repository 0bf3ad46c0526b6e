// Starts the program and measures, as a person at the screen would see it,
// the time from process start to the first presented frame (the centre of
// the rendering window turns from black to the puzzle), and the program's
// peak memory. Then presses Escape and waits for the program to end.
//   app_startup_probe program
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;
constexpr double FirstFrameGoalMs = 150, MemoryGoalMb = 60;

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Of the program's two windows (WM_CLASS "Vozididudira"), the rendering
// window is the one at least 600 pixels wide.
bool IsRenderingWindow(Display* display, Window window) {
  XClassHint hint{};
  if (!XGetClassHint(display, window, &hint)) return false;
  bool found = hint.res_class && std::strcmp(hint.res_class, "Vozididudira") == 0;
  XFree(hint.res_name);
  XFree(hint.res_class);
  XWindowAttributes attributes{};
  return found && XGetWindowAttributes(display, window, &attributes) && attributes.width >= 600;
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
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s program\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "no X display\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  auto start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    execl(argv[1], argv[1], static_cast<char*>(nullptr));
    _exit(127);
  }
  Window window = 0;
  bool drawn = false;
  while (!drawn && Clock::now() - start < std::chrono::seconds(10)) {
    if (!window) window = FindRenderingWindow(display);
    drawn = window && CentreIsDrawn(display, window);
    if (!drawn) std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  double firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // a few hundred frames on
  double peakMb = StatusMb(pid, "VmHWM");
  double anonymousMb = StatusMb(pid, "RssAnon"), fileMb = StatusMb(pid, "RssFile");

  PressEscape(display);
  int status = 0;
  if (!Ended(pid, status)) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
  }
  if (!drawn) {
    std::printf("first frame: never seen\n");
    return 1;
  }
  std::printf("first presented frame after process start: %.1f ms (goal %.0f ms) %s\n",
              firstFrameMs, FirstFrameGoalMs, firstFrameMs <= FirstFrameGoalMs ? "ok" : "OVER");
  std::printf("peak memory (VmHWM): %.1f MB (goal %.0f MB) %s\n", peakMb, MemoryGoalMb,
              peakMb <= MemoryGoalMb ? "ok" : "OVER");
  std::printf("  of which mapped files (shared libraries, the GL driver): %.1f MB, "
              "the program's own memory: %.1f MB\n",
              fileMb, anonymousMb);
  std::printf("exit status after Escape: %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  return 0;
}
