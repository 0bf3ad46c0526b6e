// The internal header of the toolkit side of the layer: FLTK and X under
// the Win32 core (platform/core/, its header Core.h). The core calls what is
// declared here; this side calls no Win32 function of the core. It reads the
// window table and hands events up as messages of a window through the
// core's door (platform/core/Reports.h), nothing else.
//
// The files, and which of them speak Xlib, GLX or RandR directly besides
// FLTK:
//   Display.cpp        the X connection: opening it, the error handler, the
//                      event pump, resolution, map state, X windows (X)
//   ToolkitWindows.cpp the FLTK windows behind top-level windows: their
//                      events, resizes, exposes and close requests, the
//                      context an OpenGL window holds, the deletion of a
//                      destroyed window's widget (X: a flush)
//   NativeWindow.cpp   an OpenGL window's X window on its pixel format's
//                      visual, through FLTK's internal Fl_X::make_xid
//   ToolkitButtons.cpp the FLTK push button behind a "BUTTON" window
//   Input.cpp          keyboard and mouse events as messages, the watch of
//                      the X input focus and of presses on disabled
//                      windows, the request that brings a modal loop's
//                      dialog forward, and the dropping of input made
//                      during a dialog (X: its focus, mouse and key events)
//   WindowManager.cpp  showing a top-level window with its window-manager
//                      hints, raising, activation requests with their
//                      time, input focus (through FLTK's internal
//                      fl_xfocus), dialogs brought forward (X)
//   KeptWindows.cpp    a placed window's frame where it was asked, tool
//                      windows shown and minimised with the main window and
//                      kept on top (X: size hints, window states)
//   XProperties.cpp    property reads and writes, requests to the window
//                      manager, a window's frame, the server's time and the
//                      main window, for the files above (X)
//   AlertBox.cpp       FLTK's alert box behind MessageBoxA
//   FileChoosers.cpp   GTK's and FLTK's file choosers (X: transient hint)
//   Glx.cpp            visuals and GL contexts for pixel formats and
//                      wglCreateContext, and binding a context (GLX)
//   Presentation.cpp   swapping buffers with swap control, the refresh rate
//                      (GLX, RandR)
//
// Provides: what the core asks of the toolkit. Does not provide: any Win32
// call or Win32 state.
#pragma once

#include "platform/core/Reports.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// The display (Display.cpp).

// Opens the X display once, if there is one. False when there is none; the
// layer then creates no windows and shows message boxes on standard error.
bool LayerDisplayAvailable();

// Processes pending toolkit events without waiting, then deletes the
// widgets of destroyed windows once no toolkit event is being handled.
void LayerPumpEvents();

// Waits until the toolkit has handled the next event (with a display).
void LayerWaitForEvent();

// Nesting depth of toolkit event handling in the layer's windows; while it is
// above 0 a destroyed widget is deleted later, not at once.
extern int LayerEventDepth;

// The X server's resolution in dots per inch: the Xft.dpi resource where it
// is set, else the screen's size in pixels over its size in millimetres,
// taken to the nearest quarter of 96 as Windows offers its scales (so that a
// screen of 100 dpi counts as 96). 96 without a display.
int LayerScreenDpi();

// The X window of a shown top-level layer window, or 0.
Window LayerNativeWindow(HWND window);

// Whether an X window is mapped and on the screen (false for 0); waits, for
// at most two seconds, until it is.
bool LayerViewable(Window native);
void LayerWaitUntilViewable(Window native);

// After a toolkit has set an X error handler of its own (GTK does as it
// starts): the layer's is set again, which ignores the errors of every
// connection. GTK sets its own handler around each request whose error it
// traps, so those errors still reach GTK.
void LayerReclaimErrorHandler();

// ---------------------------------------------------------------------------
// Toolkit windows and buttons (ToolkitWindows.cpp, ToolkitButtons.cpp),
// and their input (Input.cpp).

// The FLTK window behind a top-level window: an OpenGL window when gl (its
// class has CS_OWNDC), otherwise a double-buffered window with children.
// placed: at (x, y); otherwise where the window manager puts it. Its toolkit
// events, resizes, exposes and close requests become messages of owner.
Fl_Window* LayerNewTopLevel(HWND owner, bool gl, bool placed, int x, int y, int w, int h,
                            const char* title);

// The X visual, with a colormap made for it, of a pixel format.
struct LayerVisual {
  XVisualInfo info{};
  Colormap colormap = 0;
};

// Before an OpenGL window is first shown: its X window is made on the
// visual of its pixel format, so that its context fits it (without, FLTK
// picks a GL visual of its own as it shows it). LayerMakeNativeWindow does
// it for ToolkitWindows.cpp.
void LayerPrepareGlWindow(HWND window, const LayerVisual& visual);
void LayerMakeNativeWindow(Fl_Window* window, const LayerVisual& visual);

// The program's context, lent to the OpenGL window it is bound to, so that
// FLTK knows it as the window's (and never deletes it); a null context takes
// it back. LayerWithdrawContext takes a context back from every window.
void LayerLendContext(HWND window, GLXContext context);
void LayerWithdrawContext(GLXContext context);

// A push button at (x, y) in its parent's client area. "&" in the caption
// underlines the next letter, and Alt with that letter presses the button.
// A click posts WM_COMMAND (id, BN_CLICKED) with the button as lParam to the
// parent.
Fl_Widget* LayerNewButton(HWND button, Fl_Window* parent, int x, int y, int w, int h,
                          LPCSTR caption);

// Takes a destroyed window's widget off the screen and deletes it, at once
// or, inside toolkit event handling, once that is over.
void LayerDeleteWidget(Fl_Widget* widget);

// Toolkit events of the layer's windows, turned into posted messages.
// Returns true when the event was consumed (Input.cpp).
bool LayerTranslateEvent(HWND window, int event);

// From the first top-level window on (LayerNewTopLevel asks for it; asking
// again changes nothing), the X input focus is watched: a top-level window
// that gets it from another window is reported as activated (WM_NCACTIVATE
// TRUE), one whose focus goes to another window (not one of its own, and not
// for a keyboard grab) as deactivated (WM_NCACTIVATE FALSE), and a press on
// a disabled one, which FLTK drops outside its own modal window before any
// window hears of it, as WM_MOUSEACTIVATE (Input.cpp).
void LayerWatchFocus();

// One of the core's modal loops is about to run, or has ended (Input.cpp).
// While it runs, a press on a disabled top-level window or the window
// manager's activation of one asks for its dialog to come forward, as
// Win32 brings a dialog forward when its disabled owner is clicked; the
// loop's box or chooser takes the request (LayerTakeDialogForward, true
// once after each). Once it has ended, the mouse and key events of the
// layer's windows made until then are dropped when they arrive later (a
// window manager that holds a click to focus the window first may hand it
// on only after the dialog has closed), so that nothing done during the
// dialog acts after it.
void LayerModalLoopBegins();
void LayerModalLoopEnded();
bool LayerTakeDialogForward();

// ---------------------------------------------------------------------------
// Properties, requests, frames and the main window (XProperties.cpp).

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

// A window about to be mapped asks for no focus as it comes up: the user
// has not used it yet (_NET_WM_USER_TIME 0).
void LayerMapWithoutFocus(Window native);

// The X server's time now, from a zero-length property change.
Time LayerServerTime();

// The program's main window: its first shown top-level window that is not a
// tool window (WS_EX_TOOLWINDOW), or null. Tool windows belong to it.
HWND LayerMainWindow();

// ---------------------------------------------------------------------------
// The window manager (WindowManager.cpp).

// Shows a top-level window and, on every show, sets its hints: WS_EX_TOPMOST
// keeps it above others (_NET_WM_STATE_ABOVE), WS_EX_TOOLWINDOW makes it a
// utility window, and a window without WS_SYSMENU gets no close, minimise or
// maximise box (_MOTIF_WM_HINTS; where the window manager draws the boxes on
// every title bar, as openbox does, no title bar). A window placed by the
// program has its frame placed on its first show (LayerPlaceFrame). Without
// a window manager the hints stay as properties and do nothing; the windows
// that stay on top are raised above it all the same.
void LayerShowTopLevel(HWND window, Fl_Window* toolkit);

// Brings a shown top-level window to the front: asks the window manager to
// activate it (_NET_ACTIVE_WINDOW) and raises it, with the windows that stay
// on top above it where no window manager keeps them there. False when the
// window is not shown.
bool LayerBringToFront(HWND window);

// Gives the keyboard focus to a window: FLTK's focus to its widget (or a
// frame's first child that takes it), and the X input focus to its
// top-level window where that is on the screen, at the server's time. Asks
// the window manager for no activation: FLTK's own request, which carries
// time 0, is not made (through FLTK's internal fl_xfocus).
void LayerGiveInputFocus(HWND window);

// A dialog's X window that is on the screen: kept above the windows that
// stay on top (transient for the first of them, and _NET_WM_STATE_ABOVE)
// and marked modal (_NET_WM_STATE_MODAL), activated
// with the time of the user's last event (so that a window manager that
// prevents focus stealing allows it), raised, and given the X input focus.
void LayerBringDialogForward(Window dialog);

// One look of a modal loop at its dialog on the screen: brought forward
// (LayerBringDialogForward) when a disabled window was clicked or activated
// (LayerTakeDialogForward), or when the X input focus is
// on a top-level layer window or one stands above the dialog. While the loop
// runs they are all disabled and none may keep the keyboard or cover the
// dialog, whatever report of the window manager's doing was missed or came
// in another order (it may raise a clicked window after the press has been
// reported).
void LayerKeepDialogForward(Window dialog);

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
// the main window, one on top is kept on top, and one placed over the main
// window's frame before that was shown is placed again.
void LayerKeepToolWindows(Window native);

// ---------------------------------------------------------------------------
// Boxes and choosers (AlertBox.cpp, FileChoosers.cpp).

// Runs FLTK's alert box with an OK button until it is dismissed.
void LayerRunAlertBox(LPCSTR text, LPCSTR caption, bool errorIcon);

// The file chooser behind GetOpenFileNameA and GetSaveFileNameA: GTK's
// where GTK 2 is installed, FLTK's own otherwise. It runs modally while the
// layer's windows go on drawing; it only chooses, and touches no file.
struct LayerFileFilter {
  std::string name;
  std::vector<std::string> patterns;  // "*.zto", "*.*" (every file); any case
};
struct LayerChooserRequest {
  bool saving = false;
  bool confirmOverwrite = false;
  std::string title;
  std::vector<LayerFileFilter> filters;
  size_t selectedFilter = 0;
  std::string folder;  // where the chooser opens: an existing folder
  std::string name;    // the name filled in, or ""
  Window owner = 0;    // the X window the chooser is transient for, or 0
};
enum class LayerChooserOutcome { Chosen, Cancelled, Unavailable };
// GTK's chooser; Unavailable where GTK cannot be loaded or started.
LayerChooserOutcome LayerRunGtkChooser(const LayerChooserRequest& request, std::string& chosen,
                                       size_t& chosenFilter);
// FLTK's own chooser.
LayerChooserOutcome LayerRunToolkitChooser(const LayerChooserRequest& request,
                                           std::string& chosen, size_t& chosenFilter);

// ---------------------------------------------------------------------------
// OpenGL (Glx.cpp, Presentation.cpp).

// The pixel format (a visual id) that GLX chooses for a request, or 0.
int LayerChooseVisual(const PIXELFORMATDESCRIPTOR& request);

// The visual of a pixel format, with its colormap; false where the format
// names no visual or one without OpenGL. LayerCloseVisual frees the
// colormap.
bool LayerOpenVisual(int format, LayerVisual& visual);
void LayerCloseVisual(LayerVisual& visual);

// A GL context on a visual, with a small unmapped stand-in window of that
// visual to be bound to while it has no shown window; false where GLX makes
// none. LayerCloseGlContext destroys all three.
struct LayerGlxContext {
  GLXContext glx = nullptr;
  LayerVisual visual;
  Window standIn = 0;
};
bool LayerOpenGlContext(const XVisualInfo& visual, LayerGlxContext& context);
void LayerCloseGlContext(LayerGlxContext& context);

// Makes the context current on the drawable (false where GLX refuses), or
// no context current.
bool LayerBindGlContext(Window drawable, const LayerGlxContext& context);
void LayerUnbindGlContext();


// Swaps the drawable's buffers. Where GLX offers swap control, the swap
// interval 1 is asked for once per drawable; whether the swap then waits for
// the display is the server's affair, and the call does not wait otherwise.
// contextIsCurrent says whether the current context is bound to drawable,
// which the per-context swap controls need.
void LayerPresent(Window drawable, bool contextIsCurrent);
