// The internal header of the Win32 core of the layer on FLTK; not for the
// program's own code, which sees only Win32Api.h.
//
// The layer stands in two halves that call one way and meet only through
// two headers. This core implements the Win32 names of Win32Api.h and keeps
// the Win32 state of every window (the window table with each window's
// styles, class, procedure, parent, id and user data, the queue, and
// activation, focus, enabling, capture and modality), and the device and GL
// contexts; it asks the toolkit side (platform/fltk/) for what it needs
// through Toolkit.h. That side keeps what it needs of each window in a
// record of its own, turns FLTK and X into what the core asks for and hands
// events up only as messages, through the door of Reports.h.
//
// The files of the core, and what each keeps:
//   WindowTable.cpp  the live windows (calls no other file)
//   Classes.cpp      window classes, cursors, the program's icon
//   Buttons.cpp      the "BUTTON" class's procedure, and fonts
//   Windows.cpp      making, showing and placing windows, window data
//   DefaultProcessing.cpp  DefWindowProcA, which acts on the toolkit's
//                    reports, and DestroyWindow, where WM_CLOSE leads
//   Activation.cpp   the model of activation, keyboard focus, enabled
//                    state, mouse capture and modality
//   Messages.cpp     the message queue, sending and dispatching, the door
//   MessageBox.cpp   MessageBoxA over the toolkit's alert box
//   FileDialogs.cpp  the common file dialogs over the toolkit's choosers
//   Wgl.cpp          device contexts, pixel formats, GL contexts
//   Module.cpp       the program's module (calls no other file)
//   Platform.cpp     the program's own platform calls: start-up and swap
//                    control (platform/StartUp.h, platform/SwapControl.h)
//   Faults.cpp       the test hooks (calls no other file)
// No file of the core names an FLTK, X or GLX type, call or header: it
// knows the toolkit's windows by their handles, and Wgl.cpp holds visuals,
// contexts and drawables only as the toolkit side's opaque records, which
// that side makes and binds.
//
// Provides: the records behind handles, the class table, what the core's
// files ask of each other, and the test hooks. Does not provide: any Win32
// call (Win32Api.h) or anything of the toolkit (Toolkit.h).
#pragma once

#include "platform/core/Reports.h"
#include "platform/core/Win32Api.h"

#include <memory>
#include <string>
#include <vector>

struct LayerPicture;

// ---------------------------------------------------------------------------
// Windows and classes.

// The window table keeps each record from LayerAddWindow until
// LayerRemoveWindow (WindowTable.cpp; the reads are in Reports.h).
void LayerAddWindow(std::unique_ptr<LayerWindow> record);
void LayerRemoveWindow(HWND window);

// Every live child of one window, in creation order.
std::vector<HWND> LayerChildWindows(HWND parent);

// True while a live window belongs to the class; such a class cannot be
// unregistered.
bool LayerClassInUse(const std::string& className);

// Ends a window and its children: WM_DESTROY to each, then its messages,
// device context, widget and state go (DefaultProcessing.cpp).
void LayerDestroyTree(HWND window);

struct LayerClass {
  std::string name;
  WNDPROC procedure;
  UINT style;
  HBRUSH background;
  HINSTANCE instance;
  ATOM atom;
  HICON icon;
};

// An icon of LoadIconA: the same picture in several sizes, decoded by the
// toolkit, for the window manager to choose from (_NET_WM_ICON).
struct LayerIcon {
  std::vector<const LayerPicture*> pictures;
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
// Activation, focus, enabled state, capture and modality (Activation.cpp):
// the one model of them. The focus record is the window that has the
// keyboard focus as the program sees it (GetFocus); the active window is the
// top-level window it lies in. Beside the Win32 calls:

// Default processing of the toolkit's reports (Reports.h):
// WM_MOUSEACTIVATE: a press in an enabled top-level window that does not
// hold the focus brings it to the front and gives it the focus, as a click
// does on Win32, whatever then takes the press (the window itself or one of
// its buttons).
// WM_NCACTIVATE TRUE: the window manager activated a top-level window (the
// user chose it, or it came back after a dialog): the focus record follows,
// unless the focus is already on the window or one of its children.
// Either on a disabled window while a modal loop runs leaves the focus
// record where it is (the toolkit side brings the loop's dialog forward).
// WM_NCACTIVATE FALSE: the window lost the input focus to another window;
// a mouse capture held by it or its children ends (WM_CAPTURECHANGED,
// posted).
void LayerActivateOnPress(HWND window);
void LayerNoteActivation(HWND window);
void LayerNoteDeactivation(HWND topLevel);

// A window is being destroyed: it holds the focus and the capture no more.
void LayerForgetActivationOf(HWND window);

// A modal loop is about to run: disables every top-level layer window and
// remembers which one was active. LayerEndModal enables them again and
// activates that window. The toolkit hears of both (LayerModalLoopBegins,
// LayerModalLoopEnded), for the loop's dialog and the input made during
// it. Brackets nest; only the outermost one acts.
void LayerBeginModal();
void LayerEndModal();

// ---------------------------------------------------------------------------
// The queue (Messages.cpp).

// Appends a posted message to the queue.
void LayerPostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Drops every queued message of a window that is being destroyed.
void LayerForgetMessagesOf(HWND window);

// ---------------------------------------------------------------------------
// GL side of a window's life (Wgl.cpp): before a GL window is shown, the
// toolkit is given the visual of its pixel format to make its X window on, so
// that the context fits it; after a window is shown or hidden, the current
// context is bound again to the window's X drawable (or to a stand-in while
// it has none); before a window is destroyed its device context is dropped.
void LayerPrepareNativeWindow(HWND window);
void LayerRebindCurrentContext(HWND window);
void LayerDropDeviceContext(HWND window);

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
  LoadGtk,  // GTK for a file dialog, as where it is not installed: FLTK's chooser serves
  Count
};

// From now on every call of `call` fails as the real call fails (0, null or
// FALSE), until LayerClearFaults.
void LayerFailCall(LayerCall call);
void LayerClearFaults();

// Every listed call starts here: reports itself to LayerCallSpy and answers
// whether a test has made it fail, in which case the call fails at once.
bool LayerCallFails(LayerCall call);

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
