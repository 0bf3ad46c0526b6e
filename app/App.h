// The application shell: program entry, the rendering window with its pixel
// format and GL context, the frame loop, and the window procedure with the
// view and puzzle input.
#pragma once

#include <cstdint>

#include "app/GLState.h"
#include "platform/Win32.h"

// Window and context, null until CreateGLWindow makes them.
extern HWND GLWindowHandle;
extern HDC GLDeviceContext;
extern HGLRC GLRenderContext;

// Keys[k] is true from a key-down of virtual key k until its key-up.
extern bool Keys[256];

// Set by an Escape key-down in the rendering window and never cleared: the
// loop ends after the next presented frame, however short the press was.
extern bool EscapePressed;

// The picture may differ from the last presented frame: set by the loop after
// each message it dispatches and by the window procedure for a new size;
// cleared when the loop presents a frame.
extern bool PictureChanged;

// The client area has no pixels (the window is minimised, or sized to no
// height): set by each size message. Nothing of the picture can be seen.
extern bool ClientAreaEmpty;

// The last mouse position of a press or a drag movement; Dragging, the
// drag itself, is shared with the pick (render/Render.h).
extern int32_t MouseX;
extern int32_t MouseY;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                   int showCommand);
bool CreateGLWindow(int width, int height, int bits);
void KillGLWindow();
LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
