// The program's one loop: each pass dispatches one waiting message of any
// window of the thread. When none is waiting, it presents a frame if the
// picture can differ from the last one, and otherwise waits for the next
// message, so that a still puzzle costs nothing; frames come at most at the
// display's rate (PresentFrame). It ends at the quit message,
// or after the frame that follows an Escape key-down in the rendering window.
#include "app/App.h"

#include "platform/SwapControl.h"
#include "platform/forms/Forms.h"
#include "render/Render.h"

namespace {
// A start-up failure ends the process with this status, so that a failed
// start is not reported as success.
constexpr int StartUpFailed = 1;

// The spin and a running turn change the picture at every frame, where it
// can be seen; anything else changes it only by a message. A minimised
// window holds the spin and the turn until it is shown again.
bool PictureMoves() { return !ClientAreaEmpty && (SpinStep != 0.0f || TurnDegreesLeft != 0); }
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (!CreateGLWindow(800, 600, 32)) return StartUpFailed;
  MSG msg{};
  bool done = false;
  PictureChanged = true;  // the first frame
  while (!done) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        done = true;
      } else {
        if (!Application.IsFormMessage(msg)) {  // the panel's keyboard
          TranslateMessage(&msg);
          DispatchMessageA(&msg);
        }
        // Input to either window, a panel button's load or scramble, a reset.
        PictureChanged = true;
      }
    } else if (PictureChanged || PictureMoves()) {
      PictureChanged = false;
      DrawScene();
      PresentFrame(GLDeviceContext);
      if (EscapePressed) {
        done = true;
        msg.wParam = 0;  // Escape ends the program normally
      }
    } else {
      WaitMessage();
    }
  }
  KillGLWindow();
  return static_cast<int>(msg.wParam);
}
