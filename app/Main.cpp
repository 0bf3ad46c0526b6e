// The program's entry: prepares the platform and the form library, then runs
// WinMain, whose result is the exit status.
#include "app/App.h"
#include "platform/StartUp.h"
#include "platform/forms/Forms.h"

int main() {
  PreparePlatform();
  Application.Initialize();
  char noArguments[] = "";
  return WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOW);
}
