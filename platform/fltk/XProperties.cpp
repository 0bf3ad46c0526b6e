// Window properties read from and written to the X server, requests sent
// to the window manager, the frame a window manager put around a window,
// the server's time, and which window is the main one: the small pieces
// that WindowManager.cpp, KeptWindows.cpp and Input.cpp share.
//
// Provides: LayerAtomOf, LayerReadList, LayerListHolds, LayerSendToRoot, LayerFrameOf,
// LayerWindowManagerCheck, LayerServerTime,
// LayerMainWindow. Does not provide: caching (every read asks the server)
// or any check that the window manager answered a request.
#include "platform/fltk/Fltk.h"

#include <FL/x.H>
#include <X11/Xatom.h>

Atom LayerAtomOf(LayerAtom atom) {
  constexpr int count = static_cast<int>(LayerAtom::Count);
  static const char* names[count] = {
      "WM_STATE",           "_NET_WM_STATE",        "_NET_WM_STATE_ABOVE",
      "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_MODAL",
      "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_UTILITY",
      "_NET_FRAME_EXTENTS", "_NET_ACTIVE_WINDOW",   "_NET_SUPPORTING_WM_CHECK",
      "_NET_WM_NAME",       "UTF8_STRING",          "_MOTIF_WM_HINTS",
      "VOZ_TIME_PROBE"};
  static Atom atoms[count];
  static bool interned = false;
  if (!interned) XInternAtoms(fl_display, const_cast<char**>(names), count, False, atoms);
  interned = true;
  return atoms[static_cast<int>(atom)];
}

std::vector<long> LayerReadList(Window native, Atom property, Atom type) {
  Atom actualType;
  int format;
  unsigned long count = 0, after;
  unsigned char* data = nullptr;
  std::vector<long> values;
  if (XGetWindowProperty(fl_display, native, property, 0, 64, False, type, &actualType, &format,
                         &count, &after, &data) == Success && data && format == 32) {
    // Xlib hands 32-bit items over as longs.
    const long* items = reinterpret_cast<const long*>(data);
    values.assign(items, items + count);
  }
  if (data) XFree(data);
  return values;
}

bool LayerListHolds(Window native, Atom property, Atom value) {
  for (long atom : LayerReadList(native, property, XA_ATOM))
    if (static_cast<Atom>(atom) == value) return true;
  return false;
}

void LayerSendToRoot(Window native, Atom message, long a, long b, long c, long d) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = native;
  event.xclient.message_type = message;
  event.xclient.format = 32;
  event.xclient.data.l[0] = a;
  event.xclient.data.l[1] = b;
  event.xclient.data.l[2] = c;
  event.xclient.data.l[3] = d;
  XSendEvent(fl_display, RootWindow(fl_display, fl_screen), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

Window LayerFrameOf(Window window) {
  for (;;) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(fl_display, window, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root) return window;
    window = parent;
  }
}

Window LayerWindowManagerCheck() {
  const Atom check = LayerAtomOf(LayerAtom::SupportingWmCheck);
  std::vector<long> supporting = LayerReadList(RootWindow(fl_display, fl_screen), check, XA_WINDOW);
  if (supporting.empty()) return 0;
  const Window window = static_cast<Window>(supporting[0]);
  std::vector<long> own = LayerReadList(window, check, XA_WINDOW);
  return !own.empty() && static_cast<Window>(own[0]) == window ? window : 0;
}

namespace {
// A zero-length change of a property of a window of the layer's own is
// answered with a PropertyNotify that carries the server's time.
Bool IsTimeProbeEvent(Display*, XEvent* event, XPointer window) {
  return event->type == PropertyNotify &&
         event->xproperty.window == *reinterpret_cast<Window*>(window);
}
}  // namespace

Time LayerServerTime() {
  const Atom probeProperty = LayerAtomOf(LayerAtom::TimeProbe);
  static Window probe = 0;
  if (!probe) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    probe = XCreateWindow(fl_display, RootWindow(fl_display, fl_screen), -1, -1, 1, 1, 0, 0,
                          InputOnly, CopyFromParent, CWEventMask, &attributes);
  }
  XChangeProperty(fl_display, probe, probeProperty, XA_CARDINAL, 32, PropModeAppend, nullptr, 0);
  XEvent event;
  XIfEvent(fl_display, &event, IsTimeProbeEvent, reinterpret_cast<XPointer>(&probe));
  return event.xproperty.time;
}

HWND LayerMainWindow() {
  for (HWND window : LayerTopLevelWindows())
    if (!window->IsToolWindow() && LayerNativeWindow(window)) return window;
  return nullptr;
}
