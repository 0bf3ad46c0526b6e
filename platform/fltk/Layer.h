// The one internal header of the layer on FLTK; not for the program's own
// code, which sees only Win32Api.h.
//
// The folder in two halves. The Win32 core implements the calls of
// Win32Api.h: Classes.cpp, Windows.cpp, Messages.cpp, Modal.cpp,
// MessageBox.cpp, FileDialogs.cpp, Wgl.cpp and the button procedure of
// Buttons.cpp. The toolkit side turns FLTK and X into what the core asks
// for and hands events up as messages: Display.cpp, ToolkitWindows.cpp,
// Input.cpp, the FLTK button of Buttons.cpp, WindowManager.cpp,
// FileChoosers.cpp and Presentation.cpp. Under both sit WindowTable.cpp,
// the record of live windows, and Module.cpp, the program's module, which
// call no other file.
// Faults.cpp holds the test hooks.
//
// Most files speak only FLTK; these speak Xlib (or GLX) directly as well:
// Display.cpp (opening the display, the error handler, map state),
// Windows.cpp (server grab, raise, input focus), MessageBox.cpp (input
// focus), FileChoosers.cpp (the GTK chooser's transient hint), Wgl.cpp and
// Presentation.cpp (GLX), and WindowManager.cpp (window-manager properties
// and messages).
//
// Provides: the records behind handles, the window and class tables, the
// calls between the two halves, and the test hooks. Does not provide: any
// Win32 call (those are declared in Win32Api.h).
#pragma once

#include "platform/fltk/Win32Api.h"

#include <X11/X.h>

#include <memory>
#include <string>
#include <vector>

class Fl_RGB_Image;
class Fl_Widget;
class Fl_Window;

// ---------------------------------------------------------------------------
// Records and tables, shared by both halves (WindowTable.cpp, Classes.cpp).

// One window of the layer. The HWND is a pointer to this record.
struct LayerWindow {
  std::string className;
  WNDPROC procedure = nullptr;
  UINT classStyle = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  HWND parent = nullptr;
  int controlId = 0;
  LONG_PTR userData = 0;
  Fl_Widget* widget = nullptr;  // Fl_Gl_Window, Fl_Double_Window or Fl_Button
  bool minimised = false;

  bool IsTopLevel() const { return !(style & WS_CHILD); }
};

// The window table keeps each record from LayerAddWindow until
// LayerRemoveWindow.
void LayerAddWindow(std::unique_ptr<LayerWindow> record);
void LayerRemoveWindow(HWND window);

// The live window behind a handle, or null for a null, destroyed or foreign
// handle.
LayerWindow* LayerFindWindow(HWND window);

// The toolkit window of a top-level layer window, or null.
Fl_Window* LayerToolkitWindow(HWND window);

// The X window of a shown top-level layer window, or 0.
Window LayerNativeWindow(HWND window);

// Every live top-level window, in creation order; every live child of one
// window, in creation order.
std::vector<HWND> LayerTopLevelWindows();
std::vector<HWND> LayerChildWindows(HWND parent);

// True while a live window belongs to the class; such a class cannot be
// unregistered.
bool LayerClassInUse(const std::string& className);

// Nesting depth of toolkit event handling in the layer's windows; while it is
// above 0 a destroyed widget is deleted later, not at once.
extern int LayerEventDepth;

struct LayerClass {
  std::string name;
  WNDPROC procedure;
  UINT style;
  HBRUSH background;
  HINSTANCE instance;
  ATOM atom;
  HICON icon;
};

// An icon of LoadIconA: the same picture in several sizes, for the window
// manager to choose from (_NET_WM_ICON).
struct LayerIcon {
  std::vector<const Fl_RGB_Image*> images;
};

// The program's icon, the Linux side of the icon resource that the Windows
// program carries: its PNGs, generated into the program by
// cmake/ProgramIcon.cmake. LoadIconA serves it as icon resource 1.
struct LayerIconImage {
  const unsigned char* png;
  unsigned size;
};
extern const LayerIconImage LayerProgramIconImages[];
extern const int LayerProgramIconImageCount;

// A registered or predefined class by name (any case), or null.
const LayerClass* LayerFindClass(LPCSTR name);
bool LayerIsPredefinedClass(LPCSTR name);

// The predefined "BUTTON" class, served by the button procedure of
// Buttons.cpp.
const LayerClass& LayerButtonClass();

// ---------------------------------------------------------------------------
// Down: what the Win32 core asks of the toolkit side, and of its own files.

// Opens the X display once, if there is one. False when there is none; the
// layer then creates no windows and shows message boxes on standard error.
bool LayerDisplayAvailable();

// Processes pending toolkit events without waiting.
void LayerPumpEvents();

// The X server's resolution in dots per inch: the Xft.dpi resource where it
// is set, else the screen's size in pixels over its size in millimetres,
// taken to the nearest quarter of 96 as Windows offers its scales (so that a
// screen of 100 dpi counts as 96). 96 without a display.
int LayerScreenDpi();

// Whether an X window is mapped and on the screen (false for 0).
bool LayerViewable(Window native);

// After a toolkit has set an X error handler of its own (GTK does as it
// starts): the layer's is set again, and hands on to the toolkit's handler
// only the errors of the toolkit's own connection.
void LayerReclaimErrorHandler();

// The FLTK window behind a top-level window: an OpenGL window when gl (its
// class has CS_OWNDC), otherwise a double-buffered window with children.
// placed: at (x, y); otherwise where the window manager puts it. Its toolkit
// events, resizes, exposes and close requests become messages of owner.
Fl_Window* LayerNewTopLevel(HWND owner, bool gl, bool placed, int x, int y, int w, int h,
                            const char* title);

// A push button at (x, y) in its parent's client area. "&" in the caption
// underlines the next letter, and Alt with that letter presses the button.
// A click posts WM_COMMAND (id, BN_CLICKED) with the button as lParam to the
// parent.
Fl_Widget* LayerNewButton(HWND button, Fl_Window* parent, int x, int y, int w, int h,
                          LPCSTR caption);

// Window-manager hints. Before a window is shown: makes ready what the hints
// need. After every show of a top-level window: WS_EX_TOPMOST keeps it above
// others (_NET_WM_STATE_ABOVE), WS_EX_TOOLWINDOW makes it a utility window,
// and a window without WS_SYSMENU gets no close, minimise or maximise box
// (_MOTIF_WM_HINTS). Without a window manager the hints stay as properties
// and do nothing.
void LayerPrepareWindowManagerHints();
void LayerApplyWindowManagerHints(HWND window);

// Asks the window manager to activate the window (_NET_ACTIVE_WINDOW).
void LayerRequestActivation(HWND window);

// Swaps the drawable's buffers. Where GLX offers swap control, the swap
// interval 1 is asked for once; whether the swap then waits for the display
// is the server's affair, and the call does not wait otherwise.
// contextIsCurrent says whether the current context is bound to drawable,
// which the per-context swap controls need.
void LayerPresent(Window drawable, bool contextIsCurrent);

// A modal loop is about to run: disables every top-level layer window and
// remembers which one was active. LayerEndModal enables them again and
// activates that window. Brackets nest; only the outermost one acts.
void LayerBeginModal();
void LayerEndModal();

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

// Drops every queued message of a window that is being destroyed.
void LayerForgetMessagesOf(HWND window);

// GL side of a window's life: before a GL window is shown, its X window is
// made on the visual of its pixel format, so that the context fits it; after
// a window is shown or hidden, the current context is bound again to the
// window's X drawable (or to a stand-in while it has none); before a window
// is destroyed its device context is dropped.
void LayerPrepareNativeWindow(HWND window);
void LayerRebindCurrentContext(HWND window);
void LayerDropDeviceContext(HWND window);

// ---------------------------------------------------------------------------
// Up: what the toolkit side hands up to the Win32 core.

// Appends a posted message to the queue.
void LayerPostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Toolkit events of the layer's windows, turned into window messages.
// Returns true when the event was consumed.
bool LayerTranslateEvent(HWND window, int event);

// The window manager has activated a top-level window (the user chose it,
// or it came back after a dialog): the focus record follows, unless the
// focus is already on the window or one of its children.
void LayerNoteActivation(HWND window);

// A mouse press in a top-level window brings it to the front and gives it
// the keyboard focus, as a click does on Win32, whatever then takes the
// press (the window itself or one of its buttons).
void LayerActivateOnPress(HWND window);

// From the first top-level window on (LayerNewTopLevel asks for it; asking
// again changes nothing), the toolkit side watches the X input focus: a
// top-level window that gets it from another window is reported with
// LayerNoteActivation, and one whose focus goes to another window (not one
// of its own, and not for a keyboard grab) with LayerFocusLeft, which ends a
// mouse capture held by it or its children.
void LayerWatchFocus();
void LayerFocusLeft(HWND topLevel);

// ---------------------------------------------------------------------------
// Test hooks (Faults.cpp): make chosen calls fail on purpose, watch the
// order of calls and messages, and see message boxes without showing them.
// Always compiled in; inert until a test sets them. Calls not listed in
// LayerCall cannot be made to fail.

enum class LayerCall {
  RegisterClassA,
  UnregisterClassA,
  CreateWindowExA,
  DestroyWindow,
  GetDC,
  ReleaseDC,
  ChoosePixelFormat,
  SetPixelFormat,
  wglCreateContext,
  wglMakeCurrent,         // with a context: making it current
  wglMakeCurrentRelease,  // with a null context: releasing the current one
  wglDeleteContext,
  ShowWindow,
  SetForegroundWindow,
  SetFocus,
  SwapBuffers,
  Count
};

// From now on every call of `call` fails as the real call fails (0, null or
// FALSE), until LayerClearFaults.
void LayerFailCall(LayerCall call);
void LayerClearFaults();

// Every listed call starts here: reports itself to LayerCallSpy and learns
// whether a test has made it fail.
bool LayerEnter(LayerCall call);

// When set, told of every listed call as it starts.
using LayerCallHook = void (*)(LayerCall call);
extern LayerCallHook LayerCallSpy;

// When set, told of every message just before a window procedure gets it,
// sent or dispatched.
using LayerMessageHook = void (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
extern LayerMessageHook LayerMessageSpy;

// When set, MessageBoxA calls this instead of showing a box, and returns
// its result.
using LayerMessageBoxHook = int (*)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
extern LayerMessageBoxHook LayerMessageBoxSpy;
