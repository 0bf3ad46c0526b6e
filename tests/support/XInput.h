// Real X input and window inspection for tests on an X server: a connection
// of its own that sends pointer and key events through XTest, as a person at
// the keyboard would, and reads what the window manager and clients set.
#pragma once

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

namespace xinput {

Display* Connection();

// Pointer and buttons (1 left, 2 middle, 3 right), in root coordinates or
// relative to a window's top left corner.
void MoveTo(int rootX, int rootY);
void MoveInto(Window window, int x, int y);
void Button(int button, bool down);
void ClickIn(Window window, int x, int y, int button);

// Keys by keysym; modifiers are keysyms held around the key.
void Key(KeySym key, bool down);
void Tap(KeySym key, const std::vector<KeySym>& modifiers = {});

// The window manager's close request (WM_DELETE_WINDOW), as a window
// manager sends it for the close box or Alt+F4.
void RequestClose(Window window);

// Window facts as the server and window manager see them.
bool Viewable(Window window);
Window FocusedWindow();
std::string TextProperty(Window window, const char* property);
std::vector<std::string> AtomListProperty(Window window, const char* property);
std::vector<long> CardinalListProperty(Window window, const char* property, const char* type);
std::string ClassHint(Window window);  // "instance/class"
// What the layer puts in WM_CLASS for the running program: its file's name
// up to the first dot in lower case, then the same with a capital first.
std::string ProgramClassHint();
// The sizes (width = height) of the pictures in _NET_WM_ICON, in their order.
std::vector<int> IconSizes(Window window);
void RootPosition(Window window, int& x, int& y);
void Size(Window window, int& width, int& height);
// The child of the root that holds a window: its window manager's frame, or
// the window itself without one; 0 for a window that is gone.
Window FrameOf(Window window);

// The first top-level client window (searching through window-manager
// frames) whose WM_NAME is name, or 0.
Window FindByName(const char* name);

}  // namespace xinput
