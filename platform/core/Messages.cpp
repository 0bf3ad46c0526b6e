// The message queue of the program's one thread: posting, sending and
// dispatching, and the door through which the toolkit reports.
//
// Provides: PeekMessageA (pumps pending toolkit events, then takes the oldest
// posted message; WM_QUIT comes once the posted messages are gone, as in
// Win32), WaitMessage (returns at once while a message is waiting, else once
// the toolkit has handled the next event, which may have sent messages or
// posted some), TranslateMessage (which makes no character messages),
// DispatchMessageA, SendMessageA (calls the procedure at once),
// PostMessageA, PostQuitMessage, the queue side of Core.h
// (LayerPostMessage, LayerForgetMessagesOf), the door of Reports.h
// (LayerSendReport, LayerPostReport), and IsDialogMessageA, which
// finds nothing to do: the toolkit gives the layer's windows their dialog
// navigation (Tab, access letters, Space and Return on the focused button)
// before any message is made. Does not provide: GetMessage, message
// filtering by window or range, thread messages other than WM_QUIT,
// WM_CHAR, or default processing (DefaultProcessing.cpp).
#include "platform/core/Core.h"
#include "platform/fltk/Toolkit.h"

#include <algorithm>
#include <deque>

namespace {
std::deque<MSG> Posted;
bool QuitPending = false;
int QuitCode = 0;

MSG Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{};
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  return msg;
}
}  // namespace

void LayerPostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Posted.push_back(Message(window, message, wParam, lParam));
}

void LayerForgetMessagesOf(HWND window) {
  Posted.erase(std::remove_if(Posted.begin(), Posted.end(),
                              [window](const MSG& msg) { return msg.hwnd == window; }),
               Posted.end());
}

BOOL PeekMessageA(MSG* msg, HWND, UINT, UINT, UINT removeMessage) {
  LayerPumpEvents();
  if (!Posted.empty()) {
    *msg = Posted.front();
    if (removeMessage & PM_REMOVE) Posted.pop_front();
    return TRUE;
  }
  if (!QuitPending) return FALSE;
  *msg = Message(nullptr, WM_QUIT, static_cast<WPARAM>(QuitCode), 0);
  if (removeMessage & PM_REMOVE) QuitPending = false;
  return TRUE;
}

BOOL WaitMessage() {
  if (Posted.empty() && !QuitPending) LayerWaitForEvent();
  return TRUE;
}

// Win32 posts the character of a key-down here; nothing in the program reads
// character messages, so none are made.
BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (!msg) return 0;
  LayerWindow* record = LayerFindWindow(msg->hwnd);
  if (!record || !record->procedure) return 0;
  if (LayerMessageSpy) LayerMessageSpy(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  return record->procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LayerWindow* record = LayerFindWindow(window);
  if (!record || !record->procedure) return 0;
  if (LayerMessageSpy) LayerMessageSpy(window, message, wParam, lParam);
  return record->procedure(window, message, wParam, lParam);
}

LRESULT LayerSendReport(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageA(window, message, wParam, lParam);
}

// The toolkit reports only of live windows.
void LayerPostReport(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LayerPostMessage(window, message, wParam, lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !LayerFindWindow(window)) return FALSE;
  LayerPostMessage(window, message, wParam, lParam);
  return TRUE;
}

BOOL IsDialogMessageA(HWND, MSG*) { return FALSE; }

void PostQuitMessage(int exitCode) {
  QuitPending = true;
  QuitCode = exitCode;
}
