// The connection to the X server, opened once for the whole layer.
//
// Provides: LayerDisplayAvailable, LayerDisplayName, LayerPumpEvents,
// LayerWaitForEvent, LayerEventDepth, LayerScreenDpi, LayerViewable,
// LayerWaitUntilViewable, LayerWaitUntilOnScreen, LayerReclaimErrorHandler
// and LayerWithHomeWhereNothingIsMade. Every window the layer or FLTK
// shows names the program in WM_CLASS (as "vozididudira",
// "Vozididudira"), whatever its window class. A failed request of any X
// connection of the process leaves the program running, also once a
// toolkit with a connection of its own has set its own handler; the errors
// that toolkit traps still reach it. FLTK writes no preferences file for
// the program, the user's or the system's, also when root runs it. A write
// past the file-size limit fails with EFBIG rather than ending the program,
// whichever part of the process makes it (GTK's dialogs keep files too).
// Does not provide: more than one
// display or screen; a lost connection ends the process as FLTK ends it.
#include "platform/fltk/Fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <sys/fsuid.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <string>

int LayerEventDepth = 0;

namespace {
enum class DisplayState { Unknown, Open, Missing };
DisplayState State = DisplayState::Unknown;

// A request can fail through no fault of the program: the focus given to a
// window that the window manager minimises at that moment fails with
// BadMatch, a request about a window it has just destroyed with BadWindow.
// Xlib's own handler would end the process for either; FLTK sets one that
// carries on only when it opens the display itself.
//
// Xlib keeps one handler for every connection of the process, GTK's (for
// the file dialogs) among them. GTK sets its own handler around each
// request whose failure it expects (an error trap) and then puts back the
// one it found, so the errors it traps reach it whatever handler is set
// between its traps. Outside them GTK's handler ends the process for any
// error, whichever connection it came from: a request about a window that
// has just gone, made by GTK or by any other part of the process, would end
// the program. So no error ends it.
int IgnoreFailedRequest(Display*, XErrorEvent*) { return 0; }

// The program file's name up to its first dot, in lower case: the instance
// name of WM_CLASS; FLTK makes the class name of it with a capital first.
const char* ProgramInstanceName() {
  static const std::string name = [] {
    char programFile[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", programFile, sizeof programFile);
    const std::string path(programFile, length > 0 ? static_cast<size_t>(length) : 0);
    std::string file = path.substr(path.find_last_of('/') + 1);
    file = file.substr(0, file.find('.'));
    for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return file.empty() ? std::string("program") : file;
  }();
  return name.c_str();
}
// FLTK keeps its options in two preferences files, the system's
// (/etc/fltk/fltk.org/fltk.prefs) and the user's (~/.fltk/fltk.org/...),
// and rewrites both, making their folders, the first time it reads them, as
// the first focused button is drawn. The program keeps no settings, so the
// options are read once, at once, with a home below which nothing can be
// made and, for a process that may act as another user (root), with the
// file system taking it for "nobody", who may read the files but write
// nothing there. The options the files hold still count.
void ReadToolkitOptionsWritingNothing() {
  LayerWithHomeWhereNothingIsMade([] {
    constexpr uid_t Nobody = 65534;
    const uid_t user = setfsuid(Nobody);
    const gid_t group = setfsgid(Nobody);
    Fl::option(Fl::OPTION_VISIBLE_FOCUS);
    setfsgid(group);
    setfsuid(user);
  });
}
}  // namespace

void LayerWithHomeWhereNothingIsMade(void (*action)()) {
  const char* home = std::getenv("HOME");
  const std::string savedHome = home ? home : "";
  setenv("HOME", "/dev/null", 1);
  action();
  if (home)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

void LayerReclaimErrorHandler() { XSetErrorHandler(IgnoreFailedRequest); }

bool LayerDisplayAvailable() {
  if (State == DisplayState::Unknown) {
    // FLTK ends the process when it cannot open a display, so the layer opens
    // it first and hands the connection over. Before anything is written, a
    // write past the file-size limit is made to fail instead of ending the
    // program, whoever makes it: FLTK, GTK's file chooser, a save.
    signal(SIGXFSZ, SIG_IGN);
    XSetErrorHandler(IgnoreFailedRequest);
    Display* display = XOpenDisplay(nullptr);
    State = display ? DisplayState::Open : DisplayState::Missing;
    if (display) {
      ReadToolkitOptionsWritingNothing();
      fl_open_display(display);
      Fl_Window::default_xclass(ProgramInstanceName());
    }
  }
  return State == DisplayState::Open;
}

std::string LayerDisplayName() {
  const char* name = XDisplayName(nullptr);
  return name ? name : "";
}

void LayerPumpEvents() {
  if (State == DisplayState::Open) Fl::check();
  if (LayerEventDepth == 0) Fl::do_widget_deletion();
}

void LayerWaitForEvent() {
  constexpr double Forever = 1e20;
  if (LayerDisplayAvailable()) Fl::wait(Forever);
}

int LayerScreenDpi() {
  if (!LayerDisplayAvailable()) return USER_DEFAULT_SCREEN_DPI;
  if (const char* resource = XGetDefault(fl_display, "Xft", "dpi")) {
    const double dpi = std::atof(resource);
    if (dpi > 0) return static_cast<int>(std::lround(dpi));
  }
  const int millimetres = DisplayHeightMM(fl_display, fl_screen);
  if (millimetres <= 0) return USER_DEFAULT_SCREEN_DPI;
  const double dpi = DisplayHeight(fl_display, fl_screen) * 25.4 / millimetres;
  const long quarters = std::max(4L, std::lround(dpi * 4 / USER_DEFAULT_SCREEN_DPI));
  return static_cast<int>(quarters * USER_DEFAULT_SCREEN_DPI / 4);
}

bool LayerViewable(Window native) {
  XWindowAttributes attributes;
  return native && XGetWindowAttributes(fl_display, native, &attributes) &&
         attributes.map_state == IsViewable;
}

// A shown window is on the screen once the window manager has mapped it;
// the wait is bounded in case it never does.
void LayerWaitUntilViewable(Window native) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!LayerViewable(native) && std::chrono::steady_clock::now() < deadline) Fl::wait(0.01);
}

void LayerWaitUntilOnScreen(HWND window) { LayerWaitUntilViewable(LayerNativeWindow(window)); }
