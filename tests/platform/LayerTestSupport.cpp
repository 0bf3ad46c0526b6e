/*
 * Runs a window test from start to end: window classes are registered, their messages recorded and
 * pumped, and everything is torn down again. The window procedure appends each message to a static
 * log, which the tests then search. Messages are dispatched only while a test pumps, so a test
 * makes its input first and then waits for a condition on the log or the window. Log and hooks are
 * shared by all tests and are therefore reset around each one.
 */
#include "LayerTestSupport.h"

#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <chrono>
#include <thread>

std::vector<Recorded> LayerTest::Log;
LRESULT (*LayerTest::Override)(HWND, UINT, WPARAM, LPARAM, bool&) = nullptr;

namespace {
const char* const GlClass = "LayerTestGL";
const char* const FrameClass = "LayerTestFrame";
}  // namespace

LRESULT CALLBACK LayerTest::RecordingProcedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
  // Recorded before the override runs, so a message the override handles is in the log as well.
  Log.push_back({window, message, wParam, lParam});
  bool handled = false;
  if (Override) {
    LRESULT result = Override(window, message, wParam, lParam, handled);
    if (handled) return result;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void LayerTest::SetUp() {
  ASSERT_TRUE(LayerDisplayAvailable()) << "these tests need an X server";
  Log.clear();
  Override = nullptr;
  for (auto [name, style] : {std::pair{GlClass, CS_OWNDC | CS_HREDRAW | CS_VREDRAW},
                             std::pair{FrameClass, 0}}) {
    WNDCLASSA windowClass{};
    windowClass.style = style;
    windowClass.lpfnWndProc = RecordingProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    // Win32 takes a system colour as a brush when it is given as its index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    ASSERT_NE(RegisterClassA(&windowClass), 0);
  }
}

void LayerTest::TearDown() {
  // Faults and hooks go first, so that destroying the windows below does not run into those a test
  // has set.
  LayerClearFaults();
  LayerMessageBoxSpy = nullptr;
  LayerCallSpy = nullptr;
  LayerMessageSpy = nullptr;
  Override = nullptr;
  for (HWND window : created_)
    if (LayerFindWindow(window)) DestroyWindow(window);
  // A class can be unregistered only once its windows are gone, so this also shows that none is
  // left.
  EXPECT_TRUE(UnregisterClassA(GlClass, GetModuleHandleA(nullptr)));
  EXPECT_TRUE(UnregisterClassA(FrameClass, GetModuleHandleA(nullptr)));
  MSG msg;
  // Messages left over, a WM_QUIT among them, would otherwise be read by the next test.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

HWND LayerTest::Create(bool gl, DWORD style, DWORD exStyle, int width, int height) {
  HWND window = CreateWindowExA(exStyle, gl ? GlClass : FrameClass, "Layer test", style, 0, 0,
                                width, height, nullptr, nullptr, GetModuleHandleA(nullptr),
                                nullptr);
  if (window) created_.push_back(window);
  return window;
}

HWND LayerTest::CreateShown(bool gl, DWORD style, DWORD exStyle) {
  HWND window = Create(gl, style, exStyle);
  if (!window) return nullptr;
  ShowWindow(window, SW_SHOW);
  SetForegroundWindow(window);
  SetFocus(window);
  // The result is not checked: after 5 s the window is returned even if it is not viewable yet.
  PumpUntil([&] { return xinput::Viewable(NativeOf(window)); });
  return window;
}

Window LayerTest::NativeOf(HWND window) {
  Fl_Window* toolkit = LayerToolkitWindow(window);
  // A window has no X window before it is shown; 0 stands for that.
  return toolkit && toolkit->shown() ? fl_xid(toolkit) : 0;
}

bool LayerTest::PumpUntil(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG msg;
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      // A quit is logged and does not end the loop, so a test can wait for it like any other
      // message.
      if (msg.message == WM_QUIT) {
        Log.push_back({nullptr, WM_QUIT, msg.wParam, 0});
        continue;
      }
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return true;
}

void LayerTest::PumpFor(int milliseconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  // PumpUntil gives up after 5 s, so a longer time is cut to that.
  PumpUntil([&] { return std::chrono::steady_clock::now() > end; });
}

std::vector<Recorded> LayerTest::Received(UINT message) {
  std::vector<Recorded> found;
  for (const Recorded& entry : Log)
    if (entry.message == message) found.push_back(entry);
  return found;
}
