// A fixture for tests of the application shell on real windows: message
// boxes are captured instead of shown, and the real frame loop can run a
// script of steps, one step at each presented frame.
#pragma once

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include "tests/support/XInput.h"
#include "app/App.h"
#include "platform/core/Core.h"
#include "platform/fltk/Fltk.h"

#include <functional>
#include <string>
#include <vector>

struct Box {
  std::string text, caption;
  UINT type;
};

class AppTest : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // The boxes the program showed, oldest first.
  static std::vector<Box> Boxes;
  static std::vector<std::string> BoxTexts();

  // Runs WinMain. Step k of the script runs when frame k + 1 is about to be
  // presented; after the last step the loop goes on until it ends by itself,
  // or Escape is posted 200 frames later. The loop presents frames only when
  // the picture can change, so a message of no meaning is posted at each
  // frame to keep them coming, until a step calls LetBeStill. Returns
  // WinMain's result.
  using Step = std::function<void()>;
  static int RunLoop(const std::vector<Step>& script);
  static int FramesPresented();

  // From now on no message is posted to keep the frames coming.
  static void LetBeStill();
  // When set, runs at every presented frame, before that frame's step.
  static Step EveryFrame;
  // Escape is pressed and released at the keyboard after a pause, which the
  // X server keeps without the program's help: a step can leave the loop on
  // its own for that long. With backToTheWindow, a click on the rendering
  // window's background first gives it the keyboard. Until then a request
  // of xinput's connection that waits for an answer waits out the pause.
  static void EscapeAfter(int milliseconds, bool backToTheWindow = false);

  // The X windows of the rendering window and of the control panel.
  static Window RenderingWindow();
  static Window PanelWindow();

  // Steps that make a script read easily.
  static Step Nothing() { return [] {}; }
  static std::vector<Step> Wait(int frames) { return std::vector<Step>(frames, Nothing()); }
};

// Appends steps to a script.
using Script = std::vector<AppTest::Step>;
Script& operator<<(Script& script, const Script& more);
Script& operator<<(Script& script, AppTest::Step step);
Script operator<<(Script&& script, const Script& more);
Script operator<<(Script&& script, AppTest::Step step);
