/*
 * Stands in for the parts of the Win32 API that the form code calls, keeping everything in memory
 * so tests can run without a desktop. A window or font handle is simply the address of a record
 * held in the global lists, so the fake functions and the tests look at the same objects. Creating
 * a window or sending it a message calls the registered window procedure directly, before the call
 * returns. Message boxes and file dialogs never wait: they are logged, and dialogs take their
 * outcome from answers the test has queued beforehand.
 */
#include "tests/panel/FakeWin32.h"

#include <cstring>

namespace fake {

// Held by pointer so that each record keeps its address, and with it its handle, when the vector
// grows.
std::vector<std::unique_ptr<Window>> Windows;
std::map<std::string, WNDCLASSA> Classes;
std::vector<std::unique_ptr<Font>> Fonts;
std::vector<Box> Boxes;
std::vector<DialogRequest> DialogRequests;
// Used up from the front, one answer for each dialog opened.
std::vector<DialogAnswer> DialogAnswers;
std::vector<UINT> DefaultProcessed;
int ScreenDpi = 96;
HWND Focus = nullptr;

// A plain cast, so the handle must be one that CreateWindowExA returned.
Window* Of(HWND window) {
  return reinterpret_cast<Window*>(window);
}

// Children come in the order of their creation, and destroyed ones are still among them.
std::vector<Window*> ChildrenOf(HWND parent) {
  std::vector<Window*> children;
  for (const auto& window : Windows)
    if (window->Parent == parent) children.push_back(window.get());
  return children;
}

// Clears the logs and restores the default resolution. Windows, classes, fonts and the focus stay,
// so handles from earlier remain valid.
void Reset() {
  Boxes.clear();
  DialogRequests.clear();
  DialogAnswers.clear();
  DefaultProcessed.clear();
  ScreenDpi = 96;
}

namespace {

HWND HandleOf(Window* window) {
  return reinterpret_cast<HWND>(window);
}

WNDPROC ProcedureOf(HWND window) {
  const auto found = Classes.find(Of(window)->ClassName);
  // A class that was not registered here, such as the system's own BUTTON, has no procedure.
  return found == Classes.end() ? nullptr : found->second.lpfnWndProc;
}

DWORD LastDialogError = 0;

BOOL AnswerDialog(OPENFILENAMEA* request, bool saving) {
  LastDialogError = 0;
  // The filter is a run of zero-terminated strings closed by an empty one, so its end is the first
  // of two zeros in a row. For "Text\0*.txt\0\0" the search stops at offset 10, and end + 2 keeps
  // all 12 characters.
  const char* end = request->lpstrFilter;
  while (*end != '\0' || end[1] != '\0') ++end;
  // Logged before any answer is looked up, so cancelled dialogs are recorded too.
  DialogRequests.push_back({saving, std::string(request->lpstrFilter, end + 2),
                            request->nFilterIndex, request->Flags, request->lpstrFile,
                            request->lpstrDefExt != nullptr ? request->lpstrDefExt : ""});
  // Without a queued answer the dialog counts as cancelled, and the error stays 0.
  if (DialogAnswers.empty()) return FALSE;
  const DialogAnswer answer = DialogAnswers.front();
  DialogAnswers.erase(DialogAnswers.begin());
  // Set even when the answer refuses, which is how a test tells a failed dialog from a cancelled
  // one.
  LastDialogError = answer.Error;
  if (!answer.Accept) return FALSE;
  std::strncpy(request->lpstrFile, answer.Path.c_str(), request->nMaxFile - 1);
  request->nFilterIndex = answer.FilterIndex;
  return TRUE;
}

}  // namespace
}  // namespace fake

using namespace fake;

HMODULE GetModuleHandleA(LPCSTR) {
  return reinterpret_cast<HMODULE>(1);
}

// The program file of the form tests, as the Windows build would see it.
DWORD GetModuleFileNameA(HMODULE, LPSTR fileName, DWORD size) {
  const char path[] = "C:\\Games\\VOZIDIDUDIRA.EXE";
  // sizeof path includes the closing zero, while the returned length leaves it out. A buffer that
  // is too small is not written to.
  if (size < sizeof path) return 0;
  std::memcpy(fileName, path, sizeof path);
  return sizeof path - 1;
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR) {
  return reinterpret_cast<HCURSOR>(1);
}

ATOM RegisterClassA(const WNDCLASSA* windowClass) {
  // A second registration under the same name fails with 0 and leaves the first in force;
  // otherwise the count serves as a nonzero atom.
  if (!Classes.emplace(windowClass->lpszClassName, *windowClass).second) return 0;
  return static_cast<ATOM>(Classes.size());
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE,
                     LPVOID param) {
  auto window = std::make_unique<Window>();
  window->ClassName = className;
  window->Title = windowName;
  window->Style = style;
  window->ExStyle = exStyle;
  window->X = x, window->Y = y, window->Width = width, window->Height = height;
  window->Parent = parent;
  // For a child window the menu argument carries the control's number.
  window->Id = reinterpret_cast<intptr_t>(menu);
  window->Visible = (style & WS_VISIBLE) != 0;
  const HWND handle = HandleOf(window.get());
  // The record has to be in the list before WM_CREATE goes out, because the procedure may already
  // use the handle or create children. Moving the pointer does not move the record, so the handle
  // taken above stays good.
  Windows.push_back(std::move(window));
  if (WNDPROC procedure = ProcedureOf(handle)) {
    CREATESTRUCTA create{};
    create.lpCreateParams = param;
    create.lpszName = windowName;
    create.lpszClass = className;
    procedure(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
  }
  return handle;
}

BOOL DestroyWindow(HWND window) {
  // Only marks the record, so a test can still inspect it; no message is sent and the children are
  // left as they are.
  Of(window)->Destroyed = true;
  Of(window)->Visible = false;
  return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
  // The result is the earlier visibility, not success or failure.
  const bool wasVisible = Of(window)->Visible;
  Of(window)->Visible = command != SW_HIDE;
  return wasVisible;
}

BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL, DWORD) {
  // With a caption the top edge moves up by FrameCaption + FrameSide; without one, by FrameSide
  // alone. The width always grows by twice FrameSide.
  if (style & WS_CAPTION) rect->top -= FrameCaption;
  rect->left -= FrameSide, rect->right += FrameSide;
  rect->top -= FrameSide, rect->bottom += FrameSide;
  return TRUE;
}

LONG_PTR SetWindowLongPtrA(HWND window, int index, LONG_PTR value) {
  if (index != GWLP_USERDATA) return 0;
  const LONG_PTR old = Of(window)->UserData;
  Of(window)->UserData = value;
  return old;
}

LONG_PTR GetWindowLongPtrA(HWND window, int index) {
  return index == GWLP_USERDATA ? Of(window)->UserData : 0;
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Buttons have no procedure here; the font is the one thing they remember, and each message is
  // answered with 0.
  if (Of(window)->ClassName == "BUTTON") {
    if (message == WM_SETFONT) Of(window)->Font = reinterpret_cast<HFONT>(wParam);
    return 0;
  }
  WNDPROC procedure = ProcedureOf(window);
  return procedure != nullptr ? procedure(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcA(HWND, UINT message, WPARAM, LPARAM) {
  // Lets a test see which messages the form's procedure passed on instead of handling.
  DefaultProcessed.push_back(message);
  return 0;
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
  Boxes.push_back({text, caption, type});
  // The answer is OK whatever buttons the type asks for.
  return IDOK;
}

HFONT CreateFontA(int height, int, int, int, int weight, DWORD, DWORD, DWORD, DWORD charSet,
                  DWORD, DWORD, DWORD, DWORD, LPCSTR faceName) {
  Fonts.push_back(std::make_unique<Font>(Font{height, weight, charSet, faceName}));
  return reinterpret_cast<HFONT>(Fonts.back().get());
}

BOOL DeleteObject(HGDIOBJ) {
  // The font record is kept, so handles to it can still be read after the form has released them.
  return TRUE;
}

// The screen's device context, the only one the form library asks for.
HDC GetDC(HWND window) {
  // The address of ScreenDpi doubles as the screen's context, so GetDeviceCaps recognises it and
  // reports the value set at that moment.
  return window == nullptr ? reinterpret_cast<HDC>(&ScreenDpi) : nullptr;
}

int ReleaseDC(HWND, HDC) {
  return 1;
}

int GetDeviceCaps(HDC dc, int index) {
  return dc == reinterpret_cast<HDC>(&ScreenDpi) && (index == LOGPIXELSX || index == LOGPIXELSY)
             ? ScreenDpi
             : 0;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT) {
  // The flags and the stacking order are not looked at: all four numbers are stored as given.
  Window* record = Of(window);
  record->X = x, record->Y = y, record->Width = width, record->Height = height;
  return TRUE;
}

BOOL GetOpenFileNameA(OPENFILENAMEA* request) {
  return AnswerDialog(request, false);
}

BOOL GetSaveFileNameA(OPENFILENAMEA* request) {
  return AnswerDialog(request, true);
}

DWORD CommDlgExtendedError() {
  return LastDialogError;
}

HWND SetFocus(HWND window) {
  // Only the handle changes hands; neither window receives a focus message.
  const HWND previous = Focus;
  Focus = window;
  return previous;
}

HWND GetFocus() {
  return Focus;
}

// No dialog navigation of its own: every message goes on to the loop.
BOOL IsDialogMessageA(HWND, MSG*) {
  return FALSE;
}
