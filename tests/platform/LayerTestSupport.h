// A small fixture for tests of the layer on real windows: a class whose
// procedure records every message, helpers to create and show windows, and a
// message pump that runs until a condition holds.
#pragma once

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include "tests/support/XInput.h"
#include "platform/Win32.h"
#include "platform/core/Core.h"
#include "platform/fltk/Fltk.h"

#include <functional>
#include <vector>

struct Recorded {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A top-level window of the recording class; gl chooses CS_OWNDC.
  HWND Create(bool gl, DWORD style = WS_OVERLAPPEDWINDOW, DWORD exStyle = 0, int width = 320,
              int height = 240);
  HWND CreateShown(bool gl, DWORD style = WS_OVERLAPPEDWINDOW, DWORD exStyle = 0);
  static Window NativeOf(HWND window);

  // Dispatches messages until done() holds or 5 s have passed; the result
  // is done().
  static bool PumpUntil(const std::function<bool()>& done);
  // Dispatches whatever arrives for a short while.
  static void PumpFor(int milliseconds);

  // The recorded messages of one kind, oldest first.
  static std::vector<Recorded> Received(UINT message);
  static bool Saw(UINT message) { return !Received(message).empty(); }

  static std::vector<Recorded> Log;
  static LRESULT (*Override)(HWND, UINT, WPARAM, LPARAM, bool& handled);

 private:
  static LRESULT CALLBACK RecordingProcedure(HWND, UINT, WPARAM, LPARAM);
  std::vector<HWND> created_;
};
