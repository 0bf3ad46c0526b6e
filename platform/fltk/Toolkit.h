// What the Win32 core (platform/core/, its header Core.h) asks of the
// toolkit side of the layer (platform/fltk/): the one header of that side
// that the core includes. It names no type of FLTK, X or GLX. The toolkit
// knows a window by its HWND and keeps its own record of each (Fltk.h),
// which the core never sees; pictures, visuals and GL contexts are records
// of the toolkit's, opaque here, and an X drawable is an opaque number.
// This side calls no Win32 function of the core: it reads the window table
// and hands events up as messages of a window through the core's door
// (platform/core/Reports.h), nothing else.
//
// The files of the toolkit side, and which of them speak Xlib, GLX or RandR
// directly besides FLTK:
//   ToolkitRecords.cpp the toolkit's record of each window: its widget (and
//                      through it its X window) and whether its frame has
//                      been placed (calls no other file of the layer)
//   Display.cpp        the X connection: opening it, its name, the error
//                      handler, the event pump, resolution, map state (X)
//   ToolkitWindows.cpp the FLTK windows behind top-level windows: their
//                      look, events, resizes, exposes and close requests,
//                      minimised state, the context an OpenGL window holds,
//                      the deletion of a destroyed window's widget, icons
//                      (X: a flush)
//   NativeWindow.cpp   an OpenGL window's X window on its pixel format's
//                      visual, through FLTK's internal Fl_X::make_xid
//   ToolkitButtons.cpp the FLTK push button behind a "BUTTON" window, and
//                      its font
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
//                      kept on top, and moved off the main window's frame
//                      once (X: size hints, window states)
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
// Provides: what the core asks of the toolkit, declared below. Does not
// provide: any Win32 call or Win32 state.
#pragma once

#include "platform/core/Win32Api.h"

#include <optional>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// The display (Display.cpp).

// Opens the X display once, if there is one. False when there is none; the
// layer then creates no windows and shows message boxes on standard error.
bool LayerDisplayAvailable();

// The name of the display the toolkit opens ("" where DISPLAY is unset).
std::string LayerDisplayName();

// Processes pending toolkit events without waiting, then deletes the
// widgets of destroyed windows once no toolkit event is being handled.
void LayerPumpEvents();

// Waits until the toolkit has handled the next event (with a display).
void LayerWaitForEvent();

// The X server's resolution in dots per inch: the Xft.dpi resource where it
// is set, else the screen's size in pixels over its size in millimetres,
// taken to the nearest quarter of 96 as Windows offers its scales (so that a
// screen of 100 dpi counts as 96). 96 without a display.
int LayerScreenDpi();

// Waits, for at most two seconds, until a shown top-level window is mapped
// and on the screen.
void LayerWaitUntilOnScreen(HWND window);

// ---------------------------------------------------------------------------
// Toolkit windows and buttons (ToolkitWindows.cpp, ToolkitButtons.cpp,
// ToolkitRecords.cpp). Each is known by its window's handle; the toolkit's
// record of it lives from its creation until LayerDeleteToolkitWindow.

// A picture the toolkit decoded, for the icons of windows; it keeps it for
// as long as the program runs. Null where the PNG does not decode.
struct LayerPicture;
const LayerPicture* LayerDecodePng(const unsigned char* png, unsigned size);

// What a top-level window looks like to the toolkit.
struct LayerTopLevelRequest {
  bool gl = false;          // an OpenGL window (its class has CS_OWNDC)
  bool placed = false;      // at (x, y); else where the window manager puts it
  bool sizeable = false;    // the user may resize it (WS_THICKFRAME)
  bool buttonFace = false;  // its background is the colour of buttons
  int x = 0, y = 0, w = 0, h = 0;
  const char* title = nullptr;
  std::vector<const LayerPicture*> icon;  // the same picture in several sizes
};

// The toolkit window behind a top-level window: an OpenGL window when gl,
// otherwise a double-buffered window with children. Its toolkit events,
// resizes, exposes and close requests become messages of window.
void LayerNewTopLevel(HWND window, const LayerTopLevelRequest& request);

// A push button at (x, y) in its parent's client area; false where the
// parent has no toolkit window. "&" in the caption underlines the next
// letter, and Alt with that letter presses the button. A click posts
// WM_COMMAND (id, BN_CLICKED) with the button as lParam to the parent.
bool LayerNewButton(HWND button, HWND parent, int x, int y, int w, int h, LPCSTR caption,
                    bool visible);

// The font of a button's caption: a family, bold, italic and a size in
// pixels; the toolkit's usual sans font at its usual size without one.
enum class LayerFontFamily { Sans, Serif, Fixed };
struct LayerFontChoice {
  LayerFontFamily family = LayerFontFamily::Sans;
  bool bold = false;
  bool italic = false;
  std::optional<int> pixelSize;  // none: the toolkit's usual size
};
void LayerSetButtonFont(HWND button, const LayerFontChoice* font, bool redraw);

// Takes a destroyed window's widget off the screen and deletes it, at once
// or, inside toolkit event handling, once that is over; its record goes.
void LayerDeleteToolkitWindow(HWND window);

// Whether the toolkit shows a window: a top-level one shown and not
// minimised, a button shown in a shown parent.
bool LayerToolkitVisible(HWND window);

// A child shown or any window hidden (LayerShowTopLevel shows a top-level
// one).
void LayerShowChild(HWND window);
void LayerHideToolkitWindow(HWND window);

// A window's place and client size as the toolkit keeps them: a top-level
// window's on the screen, a button's in its parent; zero without a record.
struct LayerBox {
  int x = 0, y = 0, w = 0, h = 0;
};
LayerBox LayerToolkitBox(HWND window);

// Moves and sizes a window; with keepSizeFixed a top-level window keeps the
// new size fixed.
void LayerPlaceToolkitWindow(HWND window, const LayerBox& box, bool keepSizeFixed);

// A disabled widget takes no input, and a disabled window's children none.
void LayerEnableToolkitWindow(HWND window, bool enabled);

// ---------------------------------------------------------------------------
// The window manager and the focus (WindowManager.cpp).

// Shows a top-level window and, on every show, sets its hints: WS_EX_TOPMOST
// keeps it above others (_NET_WM_STATE_ABOVE), WS_EX_TOOLWINDOW makes it a
// utility window, and a window without WS_SYSMENU gets no close, minimise or
// maximise box (_MOTIF_WM_HINTS; where the window manager draws the boxes on
// every title bar, as openbox does, no title bar). A window placed by the
// program has its frame placed on its first show. Without a window manager
// the hints stay as properties and do nothing; the windows that stay on top
// are raised above it all the same.
void LayerShowTopLevel(HWND window);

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

// ---------------------------------------------------------------------------
// Modal loops (Input.cpp).

// One of the core's modal loops is about to run, or has ended. While it
// runs, a press on a disabled top-level window or the window manager's
// activation of one brings its dialog forward, as Win32 brings a dialog
// forward when its disabled owner is clicked. Once it has ended, the mouse
// and key events of the layer's windows made until then are dropped when
// they arrive later (a window manager that holds a click to focus the
// window first may hand it on only after the dialog has closed), so that
// nothing done during the dialog acts after it.
void LayerModalLoopBegins();
void LayerModalLoopEnded();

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
  std::string folder;      // where the chooser opens: an existing folder
  std::string name;        // the name filled in, or ""
  HWND owner = nullptr;    // the window the chooser is transient for, or null
};
enum class LayerChooserOutcome { Chosen, Cancelled, Unavailable };
// GTK's chooser; Unavailable where GTK cannot be loaded or started.
LayerChooserOutcome LayerRunGtkChooser(const LayerChooserRequest& request, std::string& chosen,
                                       size_t& chosenFilter);
// FLTK's own chooser.
LayerChooserOutcome LayerRunToolkitChooser(const LayerChooserRequest& request,
                                           std::string& chosen, size_t& chosenFilter);

// The longest path, in bytes, that the choosers are given: FLTK's path
// buffers hold 2048 bytes with the closing NUL, and a longer path overruns
// them; GTK is given no more either.
constexpr size_t LayerLongestChooserPath = 2047;

// ---------------------------------------------------------------------------
// OpenGL (Glx.cpp, Presentation.cpp, ToolkitWindows.cpp).

// An X drawable: a shown OpenGL window's X window, or LayerNoDrawable.
enum class LayerDrawable : unsigned long {};
constexpr LayerDrawable LayerNoDrawable{};

// The drawable of a shown top-level window, or none (ToolkitRecords.cpp).
LayerDrawable LayerDrawableOf(HWND window);

// The pixel format (a visual id) that GLX chooses for a request, or 0.
int LayerChooseVisual(const PIXELFORMATDESCRIPTOR& request);

// The visual of a pixel format, with a colormap made for it; null where the
// format names no visual or one without OpenGL. LayerCloseVisual frees it
// (null is ignored).
struct LayerVisual;
LayerVisual* LayerOpenVisual(int format);
void LayerCloseVisual(LayerVisual* visual);

// Before an OpenGL window is first shown: its X window is made on the
// visual of its pixel format, so that its context fits it (without, FLTK
// picks a GL visual of its own as it shows it).
void LayerPrepareGlWindow(HWND window, const LayerVisual& visual);

// A GL context on a visual, with a small unmapped stand-in window of that
// visual to be bound to while it has no shown window; null where GLX makes
// none. LayerCloseGlContext destroys both.
struct LayerGlxContext;
LayerGlxContext* LayerOpenGlContext(const LayerVisual& visual);
void LayerCloseGlContext(LayerGlxContext* context);

// Makes the context current on the drawable, or on its stand-in for
// LayerNoDrawable (false where GLX refuses); or no context current.
bool LayerBindGlContext(LayerDrawable drawable, const LayerGlxContext& context);
void LayerUnbindGlContext();

// The program's context, lent to the OpenGL window it is bound to, so that
// FLTK knows it as the window's (and never deletes it); a null context takes
// it back. LayerWithdrawContext takes a context back from every window.
void LayerLendContext(HWND window, const LayerGlxContext* context);
void LayerWithdrawContext(const LayerGlxContext& context);

// Swaps the drawable's buffers. Where GLX offers swap control, the swap
// interval 1 is asked for once per drawable; whether the swap then waits for
// the display is the server's affair, and the call does not wait otherwise.
// contextIsCurrent says whether the current context is bound to drawable,
// which the per-context swap controls need.
void LayerPresent(LayerDrawable drawable, bool contextIsCurrent);

// Whether GLX offers swap control (the interval is asked for at a swap), and
// the display's refresh rate in Hz from RandR, or 0 where it does not say.
// Both need the display.
bool LayerOffersSwapControl();
double LayerRefreshRate();
