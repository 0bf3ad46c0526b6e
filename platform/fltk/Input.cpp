// Keyboard and mouse: FLTK events of a layer window turned into the posted
// messages Win32 would post.
//
// Provides: LayerTranslateEvent. The left and right buttons become
// WM_[LR]BUTTONDOWN/UP with the MK_* state (all three buttons, Shift,
// Control) and the client position in lParam; movement becomes
// WM_MOUSEMOVE (a release away from the last position is preceded by the
// movement there, as Win32 orders them), the wheel WM_MOUSEWHEEL; letters,
// digits, Tab, Return, Escape, Space and F4 become WM_KEYDOWN/UP with
// virtual-key codes, or WM_SYSKEYDOWN/UP while Alt is held; an auto-repeat is another key-down with
// the previous-state bit set; LayerWatchFocus, which reports a top-level
// window that the window manager activates and one that loses the X input
// focus (WM_NCACTIVATE TRUE and FALSE, sent), and a press on a disabled one
// (WM_MOUSEACTIVATE, sent); the modal loops' side of input:
// LayerModalLoopBegins, LayerModalLoopEnded, after which the mouse and key
// events made until it, its last millisecond included, are dropped,
// LayerTakeDialogForward, which a press on a disabled window or its
// activation during the loop asks for, and LayerTakeLookAtDialog, which any
// change of a layer window asks for.
// It keeps the keys held down (for auto-repeat), the last pointer position
// it posted, the time until which input is dropped, and whether a modal
// loop runs and its dialog is asked forward. Does not provide:
// other keys (the numpad, function keys, modifiers alone), middle-button
// messages, double clicks, mouse routing for a capture (X11's implicit grab
// already sends the movement and the release of a held button to the window
// that had the press), horizontal wheel, or scan codes that match a PC
// keyboard.
#include "platform/fltk/Fltk.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <bitset>
#include <cstdint>

namespace {
std::bitset<256> KeyIsDown;

// Mouse and key events made until this server time, its millisecond
// included, are dropped.
Time InputMadeBefore = 0;
bool HaveInputMadeBefore = false;

// Whether one of the core's modal loops runs, and whether its dialog is to
// come forward again.
bool ModalLoopRuns = false;
bool DialogForwardAsked = false;
bool LookAtDialogAsked = false;

// A disabled window that the user clicks or the window manager activates
// while a modal loop runs: the loop's dialog is to come forward, as Win32
// brings a dialog forward when its disabled owner is clicked.
void AskForTheDialogOver(HWND window) {
  if (ModalLoopRuns && !LayerTakesInput(window)) DialogForwardAsked = true;
}

// The time of a mouse or key event, and whether it is one.
bool InputTime(const XEvent& x, Time& time) {
  switch (x.type) {
    case ButtonPress:
    case ButtonRelease: time = x.xbutton.time; return true;
    case KeyPress:
    case KeyRelease: time = x.xkey.time; return true;
    case MotionNotify: time = x.xmotion.time; return true;
    default: return false;
  }
}

// Whether a mouse or key event was made before the end of the last modal
// loop: the server time read once the dialog has gone, whose millisecond
// also holds events made while it was still up (server times wrap around
// after 49 days; the difference does not).
bool MadeDuringADialog(const XEvent& x) {
  Time time = 0;
  if (!HaveInputMadeBefore || !InputTime(x, time)) return false;
  return static_cast<int32_t>(static_cast<uint32_t>(time) -
                              static_cast<uint32_t>(InputMadeBefore)) <= 0;
}

WPARAM MouseKeyState() {
  int state = Fl::event_state();
  WPARAM flags = 0;
  if (state & FL_BUTTON1) flags |= MK_LBUTTON;
  if (state & FL_BUTTON3) flags |= MK_RBUTTON;
  if (state & FL_BUTTON2) flags |= MK_MBUTTON;
  if (state & FL_SHIFT) flags |= MK_SHIFT;
  if (state & FL_CTRL) flags |= MK_CONTROL;
  return flags;
}

LPARAM ClientPosition() { return MAKELPARAM(Fl::event_x(), Fl::event_y()); }

UINT ButtonMessage(int button, bool down) {
  switch (button) {
    case FL_LEFT_MOUSE: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case FL_RIGHT_MOUSE: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    default: return 0;  // the middle button shows only in the MK_* state
  }
}

struct KeyPair {
  int toolkit;
  WPARAM virtualKey;
};

// The keys the program and its panel read; any other key posts nothing.
constexpr KeyPair NamedKeys[] = {
    {FL_Tab, VK_TAB}, {FL_Enter, VK_RETURN}, {FL_Escape, VK_ESCAPE}, {' ', VK_SPACE},
    {FL_F + 4, VK_F4},  // Alt+F4 closes a window
};

// 0 for a key without a virtual-key code.
WPARAM VirtualKeyOf(int key) {
  if (key >= 'a' && key <= 'z') return static_cast<WPARAM>(key - 'a' + 'A');
  if (key >= '0' && key <= '9') return static_cast<WPARAM>(key);
  for (const KeyPair& pair : NamedKeys)
    if (pair.toolkit == key) return pair.virtualKey;
  return 0;
}

// lParam of a key message: repeat count 1, the scan code, the Alt bit, the
// previous-state bit and, for a release, the transition bit.
LPARAM KeyData(bool down, bool repeat, bool alt) {
  LPARAM data = 1 | ((Fl::event_original_key() & 0xFF) << 16);
  if (alt) data |= 1L << 29;
  if (!down || repeat) data |= 1L << 30;
  if (!down) data |= 1L << 31;
  return data;
}

bool PostKey(HWND window, bool down) {
  WPARAM key = VirtualKeyOf(Fl::event_key());
  if (!key) return false;
  bool repeat = down && KeyIsDown[key];
  KeyIsDown[key] = down;
  bool alt = Fl::event_state(FL_ALT) != 0;
  UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
  LayerPostReport(window, message, key, KeyData(down, repeat, alt));
  return true;
}

// Where the last mouse message of a layer window put the pointer.
struct MousePoint {
  HWND window;
  int x, y;
};
MousePoint LastPosted{};

void PostMouse(HWND window, UINT message, WPARAM keyState) {
  LastPosted = {window, Fl::event_x(), Fl::event_y()};
  LayerPostReport(window, message, keyState, ClientPosition());
}

WPARAM ButtonFlag(int button) { return button == FL_LEFT_MOUSE ? MK_LBUTTON : MK_RBUTTON; }

// FLTK hands on the movement of a batch of X events only after the whole
// batch, so a release read in the same batch comes before the movement that
// led to it, which then arrives with no button held. Win32 keeps them in
// order, and a drag follows the movement: a release away from the last
// position is preceded by the movement there, with the button still down.
void PostButton(HWND window, bool down) {
  const int button = Fl::event_button();
  const UINT message = ButtonMessage(button, down);
  if (!message) return;
  const bool moved = LastPosted.window != window || LastPosted.x != Fl::event_x() ||
                     LastPosted.y != Fl::event_y();
  if (!down && moved) PostMouse(window, WM_MOUSEMOVE, MouseKeyState() | ButtonFlag(button));
  PostMouse(window, message, MouseKeyState());
}

void PostWheel(HWND window) {
  constexpr int WheelDelta = 120;
  int delta = -Fl::event_dy() * WheelDelta;
  if (delta == 0) return;
  LayerPostReport(window, WM_MOUSEWHEEL, MAKEWPARAM(MouseKeyState(), delta),
                   MAKELPARAM(Fl::event_x_root(), Fl::event_y_root()));
}

bool ChangesTheStack(const XEvent& x) {
  switch (x.type) {
    case FocusIn:
    case FocusOut:
    case MapNotify:
    case UnmapNotify:
    case ConfigureNotify:
    case ButtonPress: return true;
    default: return false;
  }
}

// A dialog brought forward hears when another window comes over it.
bool Obscured(const XEvent& x) {
  return x.type == VisibilityNotify && x.xvisibility.state != VisibilityUnobscured;
}

HWND TopLevelOf(Window native) {
  for (HWND window : LayerTopLevelWindows())
    if (native && LayerNativeWindow(window) == native) return window;
  return nullptr;
}

// Seen before FLTK handles the event. A focus change into a child window,
// or one that a keyboard grab makes and takes back, keeps the window's
// focus, as Win32 keeps the active window; focus that comes in from another
// window is the window manager's activation.
// A press on a disabled window is seen here, and asks for the running
// dialog to come forward, because FLTK itself drops presses outside its own
// modal window (the message box) before any window hears of them. Any
// change of a top-level layer window that may cover the dialog or take its
// keyboard asks the running loop to look at it.
int WatchFocus(void* event, void*) {
  const XEvent& x = *static_cast<const XEvent*>(event);
  if (MadeDuringADialog(x) && TopLevelOf(x.xany.window)) return 1;  // FLTK ignores it
  if ((ChangesTheStack(x) && TopLevelOf(x.xany.window)) || Obscured(x))
    LookAtDialogAsked = LookAtDialogAsked || ModalLoopRuns;
  if (x.type == ButtonPress) {
    HWND window = TopLevelOf(x.xbutton.window);
    if (!window || LayerTakesInput(window)) return 0;
    AskForTheDialogOver(window);
    LayerSendReport(window, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(window),
                    MAKELPARAM(HTCLIENT, x.xbutton.button == Button3 ? WM_RBUTTONDOWN
                                                                    : WM_LBUTTONDOWN));
    // FLTK hears nothing of it: it would raise the clicked window (over
    // the panel, where no window manager keeps that on top) and move the
    // focus to a button in it, asking the window manager to activate its
    // window with time 0.
    return 1;
  }
  if (x.type != FocusIn && x.type != FocusOut) return 0;
  const XFocusChangeEvent& focus = x.xfocus;
  if (focus.detail == NotifyInferior || focus.detail == NotifyPointer) return 0;
  if (focus.mode == NotifyGrab) return 0;
  HWND window = TopLevelOf(focus.window);
  if (!window) return 0;
  if (x.type == FocusIn) {
    AskForTheDialogOver(window);
    LayerSendReport(window, WM_NCACTIVATE, TRUE, 0);
  } else if (focus.mode != NotifyUngrab)
    LayerSendReport(window, WM_NCACTIVATE, FALSE, 0);
  return 0;
}

}  // namespace

void LayerModalLoopBegins() {
  ModalLoopRuns = true;
  DialogForwardAsked = false;
  LookAtDialogAsked = true;
}

void LayerModalLoopEnded() {
  ModalLoopRuns = false;
  if (!fl_display) return;
  InputMadeBefore = LayerServerTime();
  HaveInputMadeBefore = true;
}

bool LayerTakeDialogForward() {
  const bool asked = DialogForwardAsked && ModalLoopRuns;
  DialogForwardAsked = false;
  return asked;
}

bool LayerTakeLookAtDialog() {
  const bool asked = LookAtDialogAsked && ModalLoopRuns;
  LookAtDialogAsked = false;
  return asked;
}

void LayerWatchFocus() {
  static bool watching = false;
  if (!watching) Fl::add_system_handler(WatchFocus, nullptr);
  watching = true;
}

bool LayerTranslateEvent(HWND window, int event) {
  if (!LayerTakesInput(window)) return false;
  switch (event) {
    case FL_PUSH:
      PostButton(window, true);
      return true;
    case FL_RELEASE:
      PostButton(window, false);
      return true;
    case FL_MOVE:
    case FL_DRAG:
      PostMouse(window, WM_MOUSEMOVE, MouseKeyState());
      return true;
    case FL_MOUSEWHEEL:
      PostWheel(window);
      return true;
    case FL_KEYDOWN:
    case FL_KEYUP:
      PostKey(window, event == FL_KEYDOWN);
      return true;
    case FL_ENTER:
    case FL_LEAVE:
    case FL_FOCUS:
    case FL_UNFOCUS:
      return true;  // the window takes the focus and hears the keys itself
    default:
      return false;
  }
}
