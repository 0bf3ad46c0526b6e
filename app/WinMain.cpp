// The program's one loop: each pass dispatches one waiting message of any
// window of the thread, or, when none is waiting, draws and presents a frame
// and ends on Escape held.
#include "app/App.h"

#include "platform/forms/Forms.h"
#include "render/Render.h"

namespace {
// A start-up failure ends the process with this status, so that a failed
// start is not reported as success.
constexpr int StartUpFailed = 1;
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (!CreateGLWindow(800, 600, 32)) return StartUpFailed;
  MSG msg{};
  bool done = false;
  while (!done) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        done = true;
      } else if (!Application.IsFormMessage(msg)) {  // the panel's keyboard
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
      }
    } else {
      DrawScene();
      SwapBuffers(GLDeviceContext);
      if (Keys[VK_ESCAPE]) {
        done = true;
        msg.wParam = 0;  // Escape ends the program normally
      }
    }
  }
  KillGLWindow();
  return static_cast<int>(msg.wParam);
}
