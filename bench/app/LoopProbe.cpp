// Figures of the frame loop, each side by side with a minimal FLTK GL
// program (reference_gl) in one run on this X server, measured from outside
// as a person's machine sees them: CPU from /proc (user and system time of
// the process, all its threads), frames from the X server's damage reports
// on the window.
//   - idle CPU of the shown, still program over 20 s, against the minimal
//     program shown still (a process blocked in a wait);
//   - CPU while the Open dialog is open and untouched, against the still
//     program, with the X server's CPU beside each;
//   - CPU while spinning, against the minimal program drawing the same GL
//     calls at the program's frame rate;
//   - frames per second while spinning, against the display's 60 Hz;
//   - frames per second at 1600 x 1200, against the frame cost there (the
//     minimal program's unpaced rate);
//   - with a Windows build: frames per second while spinning under Wine.
// Each figure is printed as a line of the figures table (scripts/bench.sh).
//   loop_probe program reference_gl [windows-program.exe|-]
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;
constexpr double DisplayHz = 60;

Display* X = nullptr;
int DamageEvent = 0;

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

pid_t Start(const std::vector<std::string>& command) {
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    setpgid(0, 0);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Ends the process group, waiting a little for an orderly end first.
int Stop(pid_t pid) {
  int status = 0;
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    Sleep(0.01);
  }
  kill(-pid, SIGKILL);
  waitpid(pid, &status, 0);
  return status;
}

// A process's parent, its group and its user and system time (all its
// threads), in clock ticks, from its /proc/<pid>/stat; false for a process
// that is gone.
struct ProcessTimes {
  long parent = -1, group = -1;
  double ticks = 0;
};
bool ReadTimes(const std::string& pid, ProcessTimes& times) {
  std::ifstream stat("/proc/" + pid + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t end = text.rfind(')');
  if (end == std::string::npos) return false;
  std::istringstream fields(text.substr(end + 2));
  std::string field;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i == 4) times.parent = std::stol(field);
    if (i == 5) times.group = std::stol(field);
    if (i == 14 || i == 15) times.ticks += std::stod(field);
  }
  return true;
}

double Seconds(double ticks) { return ticks / static_cast<double>(sysconf(_SC_CLK_TCK)); }

// User and system time of every process in the group that Start made, so
// that the Windows program's processes under Wine count too.
double CpuSeconds(pid_t group) {
  double ticks = 0;
  DIR* proc = opendir("/proc");
  while (dirent* entry = proc ? readdir(proc) : nullptr) {
    if (entry->d_name[0] < '0' || entry->d_name[0] > '9') continue;
    ProcessTimes times;
    if (ReadTimes(entry->d_name, times) && times.group == group) ticks += times.ticks;
  }
  if (proc) closedir(proc);
  return Seconds(ticks);
}

double ProcessCpuSeconds(pid_t pid) {
  ProcessTimes times;
  return ReadTimes(std::to_string(pid), times) ? Seconds(times.ticks) : 0;
}

// The X server of this display: the Xvfb that with-xvfb.sh, this probe's
// parent, started beside it; 0 when there is none.
pid_t XServer() {
  DIR* proc = opendir("/proc");
  pid_t server = 0;
  while (dirent* entry = proc ? readdir(proc) : nullptr) {
    std::ifstream command(std::string("/proc/") + entry->d_name + "/comm");
    std::string name;
    ProcessTimes times;
    if (command >> name && name == "Xvfb" && ReadTimes(entry->d_name, times) &&
        times.parent == getppid())
      server = std::atoi(entry->d_name);
  }
  if (proc) closedir(proc);
  return server;
}

std::string Name(Window window) {
  char* name = nullptr;
  std::string result;
  if (XFetchName(X, window, &name) && name) result = name;
  if (name) XFree(name);
  return result;
}

void Collect(Window window, std::vector<Window>& windows) {
  windows.push_back(window);
  Window root, parent, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(X, window, &root, &parent, &children, &count)) return;
  for (unsigned i = 0; i < count; ++i) Collect(children[i], windows);
  if (children) XFree(children);
}

// A viewable window with this name and a width in [minWidth, maxWidth]:
// by default one at least 600 wide, as the program's rendering window is.
Window FindWindow(const char* name, double timeout, int minWidth = 600, int maxWidth = INT_MAX) {
  auto deadline = Clock::now() + std::chrono::duration<double>(timeout);
  while (Clock::now() < deadline) {
    std::vector<Window> windows;
    Collect(DefaultRootWindow(X), windows);
    for (Window window : windows) {
      XWindowAttributes attributes{};
      if (Name(window) == name && XGetWindowAttributes(X, window, &attributes) &&
          attributes.map_state == IsViewable && attributes.width >= minWidth &&
          attributes.width <= maxWidth)
        return window;
    }
    Sleep(0.05);
  }
  return 0;
}

void WaitUntilHidden(Window window, double timeout) {
  auto deadline = Clock::now() + std::chrono::duration<double>(timeout);
  XWindowAttributes attributes{};
  while (Clock::now() < deadline && XGetWindowAttributes(X, window, &attributes) &&
         attributes.map_state == IsViewable)
    Sleep(0.05);
}

// Frames from the X server's damage reports on the window and on every
// window inside it (under Wine the GL drawing goes to a window inside the
// frame): a report comes with the first drawing after the last report was
// taken, which is one a frame, and the frames are those of the window that
// reported most.
struct FrameCounter {
  std::vector<Damage> damages;
  std::vector<int> reports;
  explicit FrameCounter(Window window) {
    std::vector<Window> windows;
    Collect(window, windows);
    for (Window w : windows) damages.push_back(XDamageCreate(X, w, XDamageReportNonEmpty));
    XSync(X, False);
  }
  ~FrameCounter() {
    for (Damage damage : damages) XDamageDestroy(X, damage);
    XSync(X, False);
  }
  int CountFor(double seconds) {
    Drain();
    reports.assign(damages.size(), 0);
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < end) {
      Drain();
      Sleep(0.002);
    }
    return reports.empty() ? 0 : *std::max_element(reports.begin(), reports.end());
  }
  void Drain() {
    while (XPending(X)) {
      XEvent event;
      XNextEvent(X, &event);
      if (event.type != DamageEvent + XDamageNotify) continue;
      auto* notify = reinterpret_cast<XDamageNotifyEvent*>(&event);
      XDamageSubtract(X, notify->damage, None, None);
      for (size_t i = 0; i < damages.size() && i < reports.size(); ++i)
        reports[i] += damages[i] == notify->damage;
    }
  }
};

struct Sample {
  double cpuPercent = 0, fps = 0;
};

// The frame rate of the window and the CPU of the process group, and over
// the same interval the CPU that another reading counts, when one is given.
using CpuReading = std::function<double()>;
Sample Measure(pid_t pid, Window window, double seconds, const CpuReading& beside = nullptr,
               double* besideCpuPercent = nullptr) {
  FrameCounter counter(window);
  double cpuBefore = CpuSeconds(pid), besideBefore = beside ? beside() : 0;
  auto start = Clock::now();
  int frames = counter.CountFor(seconds);
  double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  if (besideCpuPercent) *besideCpuPercent = 100.0 * (beside() - besideBefore) / elapsed;
  return {100.0 * (CpuSeconds(pid) - cpuBefore) / elapsed, frames / elapsed};
}

CpuReading OfGroup(pid_t group) {
  return [group] { return CpuSeconds(group); };
}

CpuReading OfProcess(pid_t pid) {
  return [pid] { return ProcessCpuSeconds(pid); };
}

void Type(KeySym key) {
  KeyCode code = XKeysymToKeycode(X, key);
  XTestFakeKeyEvent(X, code, True, CurrentTime);
  XTestFakeKeyEvent(X, code, False, CurrentTime);
  XSync(X, False);
}

void Click(Window window, int x, int y) {
  XWarpPointer(X, None, window, 0, 0, 0, 0, x, y);
  XTestFakeButtonEvent(X, 1, True, CurrentTime);
  XTestFakeButtonEvent(X, 1, False, CurrentTime);
  XSync(X, False);
}

void Resize(Window window, int width, int height) {
  XResizeWindow(X, window, width, height);
  XSync(X, False);
}

// One line of the figures table: "figure: loop: name<TAB>value<TAB>goal".
void Figure(const std::string& name, double value, const std::string& goal = "") {
  std::printf("figure: loop: %s\t%.2f\t%s\n", name.c_str(), value, goal.c_str());
}

std::string Format(const char* pattern, double value) {
  char text[128];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

// How far a frame rate is from the display's, in per cent of the display's.
double OffTheDisplayRate(double fps) { return 100.0 * std::abs(fps - DisplayHz) / DisplayHz; }

struct ProgramFigures {
  Sample idle, dialogOpen, spinning, large;
  double referenceCpuPercent = 0;  // the minimal program beside the spinning one
  double serverIdleCpuPercent = 0, serverDialogCpuPercent = 0;  // the X server beside
  bool dialogShown = false;
  int exitStatus = -1;
};

// The minimal program at the given rate, started; its window is waited for.
pid_t StartReference(const std::string& reference, const std::vector<std::string>& arguments) {
  std::vector<std::string> command{reference};
  command.insert(command.end(), arguments.begin(), arguments.end());
  pid_t pid = Start(command);
  if (!FindWindow("Reference", 10)) std::printf("the reference window did not appear\n");
  return pid;
}

void EndReference(pid_t pid) {
  kill(-pid, SIGTERM);
  Stop(pid);
}

// The program with its Open dialog open and untouched (opened by a click on
// the panel's Load button, left to load its folder, closed again after;
// the keyboard is then given back to the rendering window).
void MeasureDialogOpen(pid_t pid, Window window, pid_t server, ProgramFigures& figures) {
  Window panel = FindWindow("Vozididudira", 5, 0, 599);
  if (panel) Click(panel, 83, 20);
  Window dialog = panel ? FindWindow("Open", 10, 0) : 0;
  if (!dialog) {
    std::printf("the Open dialog did not appear\n");
    return;
  }
  Sleep(2);
  figures.dialogOpen = Measure(pid, window, 10, OfProcess(server), &figures.serverDialogCpuPercent);
  figures.dialogShown = true;
  XSetInputFocus(X, dialog, RevertToParent, CurrentTime);
  Type(XK_Escape);
  WaitUntilHidden(dialog, 10);
  // The keyboard back on the rendering window, for the keys that follow.
  XSetInputFocus(X, window, RevertToParent, CurrentTime);
  XSync(X, False);
}

ProgramFigures MeasureProgram(const std::string& program, const std::string& reference) {
  ProgramFigures figures;
  pid_t pid = Start({program});
  Window window = FindWindow("Vozididudira", 10);
  if (!window) {
    std::printf("the program's window did not appear\n");
    Stop(pid);
    return figures;
  }
  Sleep(1);
  const pid_t server = XServer();
  figures.idle = Measure(pid, window, 20, OfProcess(server), &figures.serverIdleCpuPercent);
  MeasureDialogOpen(pid, window, server, figures);
  Type(XK_d);  // the spin, 0.1 radians a frame
  Sleep(1);
  double rate = Measure(pid, window, 3).fps;
  // Side by side over the same seconds, so that both see the same load.
  pid_t beside = StartReference(reference, {Format("%.2f", rate), "0.1", "800", "600", "850", "0"});
  Sleep(1);
  figures.spinning = Measure(pid, window, 10, OfGroup(beside), &figures.referenceCpuPercent);
  EndReference(beside);
  Resize(window, 1600, 1200);
  Sleep(1);
  figures.large = Measure(pid, window, 5);
  Type(XK_Escape);
  int status = Stop(pid);
  figures.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return figures;
}

Sample MeasureReference(const std::string& reference, const std::vector<std::string>& arguments,
                        double seconds) {
  pid_t pid = StartReference(reference, arguments);
  Sample sample;
  if (Window window = FindWindow("Reference", 1)) {
    Sleep(1);
    sample = Measure(pid, window, seconds);
  }
  EndReference(pid);
  return sample;
}

// The Windows build under Wine: the spinning frame rate.
void MeasureUnderWine(const std::string& exe) {
  pid_t pid = Start({"wine", exe});
  Window window = FindWindow("Vozididudira", 60);
  if (!window) {
    std::printf("the Windows program's window did not appear under Wine\n");
    kill(-pid, SIGKILL);
    Stop(pid);
    return;
  }
  Sleep(2);
  Click(window, 10, 500);  // the background: without a window manager, the keyboard
  Sleep(1);
  Sample idle = Measure(pid, window, 5);
  Type(XK_d);
  Sleep(1);
  Sample spinning = Measure(pid, window, 10);
  Type(XK_Escape);
  Stop(pid);
  Stop(Start({"wineserver", "-k"}));
  Figure("Wine: frames per second while still", idle.fps, "0.00");
  Figure("Wine: frames per second while spinning", spinning.fps);
  Figure("Wine: off 60 Hz while spinning, %", OffTheDisplayRate(spinning.fps), "<= 10");
  Figure("Wine: CPU of the program's processes while spinning, % of a core", spinning.cpuPercent);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s program reference_gl [windows-program.exe|-]\n", argv[0]);
    return 2;
  }
  X = XOpenDisplay(nullptr);
  int damageError = 0;
  if (!X || !XDamageQueryExtension(X, &DamageEvent, &damageError)) {
    std::fprintf(stderr, "no X display with the DAMAGE extension\n");
    return 2;
  }
  XSetErrorHandler(IgnoreErrors);
  std::string windowsProgram = argc > 3 ? argv[3] : "-";

  ProgramFigures program = MeasureProgram(argv[1], argv[2]);
  Sample referenceIdle = MeasureReference(argv[2], {"0"}, 20);
  Sample referenceUnpaced = MeasureReference(argv[2], {"max", "0.1", "1600", "1200"}, 5);

  Figure("idle CPU of the shown still program over 20 s, % of a core", program.idle.cpuPercent);
  Figure("idle CPU of a minimal FLTK GL program shown still, % of a core",
         referenceIdle.cpuPercent);
  // Both idle figures are near nothing, so the two are compared by their
  // difference, in points of a core, rather than by their ratio.
  Figure("idle CPU over the minimal program's, points of a core",
         program.idle.cpuPercent - referenceIdle.cpuPercent, "<= 1");
  Figure("frames per second of the still program", program.idle.fps, "0.00");
  Figure("CPU of the X server beside the still program, % of a core",
         program.serverIdleCpuPercent);
  if (program.dialogShown) {
    Figure("CPU with the Open dialog open and untouched, % of a core",
           program.dialogOpen.cpuPercent);
    Figure("CPU with the Open dialog open over the still program's, points of a core",
           program.dialogOpen.cpuPercent - program.idle.cpuPercent, "<= 1");
    Figure("CPU of the X server beside the open dialog, % of a core",
           program.serverDialogCpuPercent);
  }
  Figure("CPU while spinning, % of a core", program.spinning.cpuPercent);
  Figure(Format("CPU of a minimal FLTK GL program beside it at %.0f fps, %% of a core",
                program.spinning.fps),
         program.referenceCpuPercent);
  Figure("CPU while spinning over the minimal program's, times",
         program.spinning.cpuPercent / std::max(program.referenceCpuPercent, 0.01), "<= 1.1");
  Figure("frames per second while spinning", program.spinning.fps);
  Figure("off 60 Hz while spinning, %", OffTheDisplayRate(program.spinning.fps), "<= 10");
  const double frameMs = 1000.0 / std::max(referenceUnpaced.fps, 0.01);
  Figure("frame cost at 1600x1200 (the minimal program unpaced), ms", frameMs);
  Figure("frames per second at 1600x1200", program.large.fps,
         Format(">= %.1f", std::min(DisplayHz, 1000.0 / frameMs) * 0.9));
  Figure("exit status after Escape", program.exitStatus, "0.00");
  if (windowsProgram != "-") MeasureUnderWine(windowsProgram);
  return 0;
}
