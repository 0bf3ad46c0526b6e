/*
 * Drives an X server as a user would and reads back what clients and the window manager have set.
 * The functions share one connection, opened on first use. Input goes out as XTest events, each
 * followed by a sync, so the server has processed it when the call returns, though the client that
 * receives it may not have reacted yet. The inspection functions query properties, attributes and
 * the window tree, and copy the results out before freeing Xlib's memory.
 */
#include "tests/support/XInput.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace xinput {

namespace {
// Windows come and go under the tests' feet; a request about one that is
// gone just finds nothing.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }
}  // namespace

// Opened once and kept for the life of the process; without an X server the test aborts. The error
// handler applies to the whole process, not just to this connection, and replaces Xlib's default,
// which would exit on the first BadWindow.
Display* Connection() {
  static Display* display = [] {
    Display* opened = XOpenDisplay(nullptr);
    if (!opened) std::abort();
    XSetErrorHandler(IgnoreErrors);
    return opened;
  }();
  return display;
}

void MoveTo(int rootX, int rootY) {
  // Screen -1 means the one the pointer is on; CurrentTime, which is 0, stands in the place of a
  // delay in milliseconds.
  XTestFakeMotionEvent(Connection(), -1, rootX, rootY, CurrentTime);
  XSync(Connection(), False);
}

void MoveInto(Window window, int x, int y) {
  int left, top;
  RootPosition(window, left, top);
  MoveTo(left + x, top + y);
}

void Button(int button, bool down) {
  XTestFakeButtonEvent(Connection(), button, down, CurrentTime);
  XSync(Connection(), False);
}

void ClickIn(Window window, int x, int y, int button) {
  MoveInto(window, x, y);
  Button(button, true);
  Button(button, false);
}

// A keysym is sent as its physical key, so XK_a and XK_A give the same keycode; a capital needs
// Shift held, as Tap does with its modifiers.
void Key(KeySym key, bool down) {
  XTestFakeKeyEvent(Connection(), XKeysymToKeycode(Connection(), key), down, CurrentTime);
  XSync(Connection(), False);
}

// Control and Shift go down in the order given and come up in reverse, Shift before Control, so
// that both are held for the whole stroke.
void Tap(KeySym key, const std::vector<KeySym>& modifiers) {
  for (KeySym modifier : modifiers) Key(modifier, true);
  Key(key, true);
  Key(key, false);
  for (auto modifier = modifiers.rbegin(); modifier != modifiers.rend(); ++modifier)
    Key(*modifier, false);
}

void RequestClose(Window window) {
  Display* display = Connection();
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the message to the client that created the
  // window.
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
}

// IsViewable needs the ancestors mapped as well, so a mapped window inside an unmapped frame gives
// false.
bool Viewable(Window window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(Connection(), window, &attributes) &&
         attributes.map_state == IsViewable;
}

Window FocusedWindow() {
  Window focus;
  int revert;
  XGetInputFocus(Connection(), &focus, &revert);
  return focus;
}

Window FrameOf(Window window) {
  for (;;) {
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(Connection(), window, &root, &parent, &children, &count)) return 0;
    if (children) XFree(children);
    if (parent == root) return window;
    window = parent;
  }
}

std::string TextProperty(Window window, const char* property) {
  XTextProperty text{};
  std::string value;
  if (XGetTextProperty(Connection(), window, &text, XInternAtom(Connection(), property, False)) &&
      text.value) {
    value.assign(reinterpret_cast<char*>(text.value), text.nitems);
    XFree(text.value);
  }
  return value;
}

namespace {
template <class Element>
std::vector<Element> ListProperty(Window window, const char* property, Atom type) {
  Atom actualType;
  int format;
  unsigned long count = 0, after;
  unsigned char* data = nullptr;
  std::vector<Element> values;
  // Reads at most 256 items, as the length counts 32-bit units. Xlib hands format 32 data over as
  // an array of long, even where long has 64 bits.
  if (XGetWindowProperty(Connection(), window, XInternAtom(Connection(), property, False), 0, 256,
                         False, type, &actualType, &format, &count, &after, &data) == Success &&
      data && format == 32) {
    long* items = reinterpret_cast<long*>(data);
    for (unsigned long i = 0; i < count; ++i) values.push_back(static_cast<Element>(items[i]));
  }
  if (data) XFree(data);
  return values;
}
}  // namespace

std::vector<std::string> AtomListProperty(Window window, const char* property) {
  std::vector<std::string> names;
  for (Atom atom : ListProperty<Atom>(window, property, XA_ATOM)) {
    char* name = XGetAtomName(Connection(), atom);
    names.emplace_back(name ? name : "");
    if (name) XFree(name);
  }
  return names;
}

std::vector<long> CardinalListProperty(Window window, const char* property, const char* type) {
  return ListProperty<long>(window, property, XInternAtom(Connection(), type, False));
}

std::string ClassHint(Window window) {
  XClassHint hint{};
  std::string value;
  if (XGetClassHint(Connection(), window, &hint)) {
    value = std::string(hint.res_name ? hint.res_name : "") + "/" +
            (hint.res_class ? hint.res_class : "");
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  return value;
}

// A program at /tmp/Foo.Test is cut to Foo, lowered to foo, and gives foo/Foo. Without a slash the
// name is kept whole, since npos + 1 is 0.
std::string ProgramClassHint() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string name(path, length > 0 ? static_cast<size_t>(length) : 0);
  name = name.substr(name.find_last_of('/') + 1);
  name = name.substr(0, name.find('.'));
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string capitalised = name;
  if (!capitalised.empty())
    capitalised[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(capitalised[0])));
  return name + "/" + capitalised;
}

std::vector<int> IconSizes(Window window) {
  Atom actualType;
  int format;
  unsigned long count = 0, after;
  unsigned char* data = nullptr;
  std::vector<int> sizes;
  if (XGetWindowProperty(Connection(), window, XInternAtom(Connection(), "_NET_WM_ICON", False), 0,
                         1L << 20, False, XA_CARDINAL, &actualType, &format, &count, &after,
                         &data) == Success &&
      data && format == 32) {
    const long* items = reinterpret_cast<long*>(data);
    // Each picture is its width, its height and then width * height pixels: a 16 x 16 one takes
    // 258 items, so the next starts at index 258.
    for (unsigned long i = 0; i + 1 < count; i += 2 + items[i] * items[i + 1])
      sizes.push_back(static_cast<int>(items[i]));
  }
  if (data) XFree(data);
  return sizes;
}

void RootPosition(Window window, int& x, int& y) {
  Window child;
  XTranslateCoordinates(Connection(), window, DefaultRootWindow(Connection()), 0, 0, &x, &y,
                        &child);
}

void Size(Window window, int& width, int& height) {
  // Zeroed, so that a window that is gone gives 0 x 0.
  XWindowAttributes attributes{};
  XGetWindowAttributes(Connection(), window, &attributes);
  width = attributes.width;
  height = attributes.height;
}

namespace {
// Goes depth first: a child is tested before its own subtree, and that subtree before the next
// sibling. A window that vanishes during the walk counts as not found, and the search goes on.
Window Search(Window parent, const char* name) {
  Window root, up, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(Connection(), parent, &root, &up, &children, &count)) return 0;
  Window found = 0;
  for (unsigned i = 0; i < count && !found; ++i)
    found = TextProperty(children[i], "WM_NAME") == name ? children[i] : Search(children[i], name);
  if (children) XFree(children);
  return found;
}
}  // namespace

Window FindByName(const char* name) { return Search(DefaultRootWindow(Connection()), name); }

}  // namespace xinput
