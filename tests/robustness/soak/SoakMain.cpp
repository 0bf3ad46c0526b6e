// The program as it ships, with a check of its state once the frame loop
// has ended: the same libraries and the same start-up, and after WinMain the
// invariants of a long session (SoakCheck.h). Exit status 0 when they hold.
#include "SoakCheck.h"
#include "app/App.h"
#include "platform/StartUp.h"
#include "platform/forms/Forms.h"

int main() {
  PreparePlatform();
  Application.Initialize();
  char noArguments[] = "";
  WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOW);
  return CheckStateAfterSoak();
}
