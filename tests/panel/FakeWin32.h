// A stand-in for the window system under the form library, for tests that
// need no display: it records the windows, messages, boxes and dialog
// requests that the library makes, and answers dialogs as a test says.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Win32.h"

namespace fake {

struct Window {
  std::string ClassName, Title;
  DWORD Style = 0, ExStyle = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  HWND Parent = nullptr;
  intptr_t Id = 0;
  LONG_PTR UserData = 0;
  bool Visible = false;
  HFONT Font = nullptr;
  bool Destroyed = false;
};

struct Font {
  int Height, Weight;
  DWORD CharSet;
  std::string FaceName;
};

struct Box {
  std::string Text, Caption;
  UINT Type;
};

// What a dialog was asked, and how the test answers it.
struct DialogRequest {
  bool Saving;
  std::string Filter;  // with its NUL separators
  DWORD FilterIndex, Flags;
  std::string File, DefExt;
};
struct DialogAnswer {
  bool Accept;
  std::string Path;
  DWORD FilterIndex;
  DWORD Error = 0;  // CommDlgExtendedError after a dialog not accepted
};

extern std::vector<std::unique_ptr<Window>> Windows;
extern std::map<std::string, WNDCLASSA> Classes;
extern std::vector<std::unique_ptr<Font>> Fonts;
extern std::vector<Box> Boxes;
extern std::vector<DialogRequest> DialogRequests;
extern std::vector<DialogAnswer> DialogAnswers;  // taken from the front
extern std::vector<UINT> DefaultProcessed;       // messages given to DefWindowProcA
extern int ScreenDpi;                            // what the screen reports; Reset makes it 96
extern HWND Focus;                               // set by SetFocus

// The frame that AdjustWindowRectEx adds for a caption and a border.
constexpr int FrameSide = 3, FrameCaption = 20;

Window* Of(HWND window);
std::vector<Window*> ChildrenOf(HWND parent);
void Reset();

}  // namespace fake
