// The program's entry: prepares the platform and the form library (with the
// program's icon for the windows of its forms), then runs WinMain, whose
// result is the exit status.
#include "app/App.h"
#include "app/Resources.h"
#include "platform/StartUp.h"
#include "platform/forms/Forms.h"

int main() {
  PreparePlatform();
  Application.Initialize();
  Application.Icon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_PROGRAM));
  char noArguments[] = "";
  return WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOW);
}
