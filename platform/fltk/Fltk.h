// The internal header of the toolkit side of the layer (platform/fltk/),
// for its own files only: what they ask of each other, in FLTK's and X's
// own types. The core sees none of it; what it asks of this side is in
// Toolkit.h, which this header includes, with the core's door (Reports.h).
//
// What the toolkit side keeps, and where: of each window, its record
// (ToolkitRecords.cpp: the widget, whether a placed window's frame has been
// put there) and the minimised state of its FLTK window
// (ToolkitWindows.cpp); of the keyboard and the mouse, the keys held down
// for auto-repeat, the last pointer position posted, the time before which
// input is dropped, and whether a modal loop runs and its dialog is asked
// forward (Input.cpp); of the window manager, the tool windows' placement
// once the main window is framed (KeptWindows.cpp); of OpenGL, which
// drawables have their swap interval (Presentation.cpp).
//
// Provides: the toolkit's record of a window and the FLTK and X names each
// file of this side gives the others. Does not provide: any Win32 call or
// Win32 state.
#pragma once

#include "platform/core/Reports.h"
#include "platform/fltk/Toolkit.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

class Fl_Widget;
class Fl_Window;

// ---------------------------------------------------------------------------
// The toolkit's record of each window (ToolkitRecords.cpp).

struct LayerToolkitRecord {
  Fl_Widget* widget = nullptr;  // Fl_Gl_Window, Fl_Double_Window or Fl_Button
  bool framePlaced = false;     // a placed window's frame has been put there once
};

// The record is kept from LayerKeepToolkitRecord until
// LayerForgetToolkitRecord; LayerToolkitRecordOf is null before and after.
void LayerKeepToolkitRecord(HWND window, Fl_Widget* widget);
void LayerForgetToolkitRecord(HWND window);
LayerToolkitRecord* LayerToolkitRecordOf(HWND window);

// A window's widget, its toolkit window (top-level windows only), and the X
// window of a shown top-level window (else 0); each null or 0 without a
// record.
Fl_Widget* LayerToolkitWidget(HWND window);
Fl_Window* LayerToolkitWindow(HWND window);
Window LayerNativeWindow(HWND window);

// ---------------------------------------------------------------------------
// The display (Display.cpp).

// Nesting depth of toolkit event handling in the layer's windows; while it is
// above 0 a destroyed widget is deleted later, not at once.
extern int LayerEventDepth;

// Whether an X window is mapped and on the screen (false for 0); waits, for
// at most two seconds, until it is.
bool LayerViewable(Window native);
void LayerWaitUntilViewable(Window native);

// After a toolkit has set an X error handler of its own (GTK does as it
// starts): the layer's is set again, which ignores the errors of every
// connection. GTK sets its own handler around each request whose error it
// traps, so those errors still reach GTK.
void LayerReclaimErrorHandler();

// Runs action with HOME at /dev/null, below which nothing can be made, and
// then puts HOME back: FLTK names the user's preferences file from it once,
// as a preferences object is made, and writes there later.
void LayerWithHomeWhereNothingIsMade(void (*action)());

// ---------------------------------------------------------------------------
// Windows and their input (ToolkitWindows.cpp, NativeWindow.cpp, Input.cpp).

// The X visual, with a colormap made for it, of a pixel format.
struct LayerVisual {
  XVisualInfo info{};
  Colormap colormap = 0;
};

// A GL context of Glx.cpp, its visual and its stand-in window.
struct LayerGlxContext {
  GLXContext glx = nullptr;
  LayerVisual visual;
  Window standIn = 0;
};

// An OpenGL window's X window made on the visual of its pixel format
// (NativeWindow.cpp, for LayerPrepareGlWindow).
void LayerMakeNativeWindow(Fl_Window* window, const LayerVisual& visual);

// Toolkit events of the layer's windows, turned into posted messages.
// Returns true when the event was consumed (Input.cpp).
bool LayerTranslateEvent(HWND window, int event);

// From the first top-level window on (LayerNewTopLevel asks for it; asking
// again changes nothing), the X input focus is watched: a top-level window
// that gets it from another window is reported as activated (WM_NCACTIVATE
// TRUE), one whose focus goes to another window (not one of its own, and not
// for a keyboard grab) as deactivated (WM_NCACTIVATE FALSE), and a press on
// a disabled one, which FLTK drops outside its own modal window before any
// window hears of it, as WM_MOUSEACTIVATE (Input.cpp). Either on a disabled
// window while a modal loop runs asks for its dialog to come forward.
void LayerWatchFocus();

// While a modal loop runs, true once after each press or activation of a
// disabled window that asks for its dialog to come forward (Input.cpp). The
// box or chooser that runs the loop asks.
bool LayerTakeDialogForward();

// While a modal loop runs, true once at its start and once after each
// focus change, map, unmap or configure of a top-level layer window, or a
// window coming over the dialog (LayerBringDialogForward asks to hear of
// it): a change after which the loop's dialog may have lost the keyboard
// or been covered (Input.cpp).
bool LayerTakeLookAtDialog();

// ---------------------------------------------------------------------------
// Properties, requests, frames and the main window (XProperties.cpp).

// The atoms the layer names, interned together at the first use of any.
enum class LayerAtom {
  WmState,
  NetWmState,
  StateAbove,
  StateSkipTaskbar,
  StateSkipPager,
  StateModal,
  WindowType,
  Utility,
  FrameExtents,
  ActiveWindow,
  SupportingWmCheck,
  WmName,
  Utf8String,
  MotifHints,
  TimeProbe,
  Count
};
Atom LayerAtomOf(LayerAtom atom);

// A property's 32-bit items of the given type (atoms, cardinals, windows),
// or none when it is missing or of another type.
std::vector<long> LayerReadList(Window native, Atom property, Atom type);

// Whether an atom list property (such as _NET_WM_STATE) holds the value.
bool LayerListHolds(Window native, Atom property, Atom value);

// Sends a client message about a window to the root window, as the window
// manager's requests are made (EWMH).
void LayerSendToRoot(Window native, Atom message, long a, long b, long c, long d = 0);

// The child of the root that holds a window: its window manager's frame, or
// the window itself without one; 0 for a window that is gone.
Window LayerFrameOf(Window window);

// The window that a window manager announcing itself (EWMH) names as its
// own: the one _NET_SUPPORTING_WM_CHECK on the root names, if it names
// itself too (a property left by one that has gone does not count); 0
// without a window manager.
Window LayerWindowManagerCheck();

// The X server's time now, from a zero-length property change.
Time LayerServerTime();

// The program's main window: its first shown top-level window that is not a
// tool window (WS_EX_TOOLWINDOW), or null. Tool windows belong to it.
HWND LayerMainWindow();

// ---------------------------------------------------------------------------
// Dialogs in front (WindowManager.cpp).

// The time of the user's last event in another toolkit's window (the GTK
// chooser's): activation requests made after it carry it, where it is
// later than FLTK's last event, so that a window manager that prevents
// focus stealing takes them for the user's (the error box after a file
// chosen in the chooser).
void LayerNoteOtherToolkitsEvent(Time time);

// The first shown top-level window that stays on top (the panel), or null:
// the owner the window manager keeps dialogs above.
HWND LayerTopmostWindow();

// A dialog's X window that is on the screen: kept above the windows that
// stay on top (transient for the first of them, and _NET_WM_STATE_ABOVE)
// and marked modal (_NET_WM_STATE_MODAL), activated with the time of the
// user's last event (so that a window manager that prevents focus stealing
// allows it), raised, and given the X input focus.
void LayerBringDialogForward(Window dialog);

// One look of a modal loop at its dialog on the screen, made after every
// batch of events: brought forward (LayerBringDialogForward) when a
// disabled window was clicked or activated (LayerTakeDialogForward), or
// when after a change of the layer's windows (LayerTakeLookAtDialog) the X
// input focus is on a top-level layer window or one stands above the
// dialog. While the loop runs they are all disabled and none may keep the
// keyboard or cover the dialog. Without such an event it asks the server
// nothing, and it brings the dialog forward at most four times a second (a
// request held back is made when its time comes), so that no window
// manager's answer to a request is answered by the same request in a loop.
void LayerKeepDialogForward(Window dialog);

// The loop's dialog has left the screen: a request held back is dropped.
void LayerDialogGone();

// ---------------------------------------------------------------------------
// What the window manager does later (KeptWindows.cpp).

// A window just shown, not yet taken on by the window manager, that the
// program placed at (x, y): its outer frame goes there, not its client area.
void LayerPlaceFrame(Window native, int x, int y);

// Whether the window manager draws its caption buttons on every title bar,
// whatever the hints say (openbox); a window without them then gets none.
bool LayerTitleBarKeepsButtons();

// From a window's first show on, the states the window manager gives the
// program's windows are watched: tool windows are shown and minimised with
// the main window, one on top is kept on top, and one the window manager
// placed over the main window's frame is moved once onto its client area.
void LayerKeepToolWindows(Window native);
