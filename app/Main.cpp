// The program's entry on Linux: prepares the window layer and runs WinMain,
// whose result is the exit status. On Windows the system calls WinMain.
#include "app/App.h"
#include "platform/fltk/LayerStartUp.h"

int main() {
  LayerStartUp();
  char noArguments[] = "";
  return WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOW);
}
