// Start-up of the platform on Windows: the system has prepared everything the
// program uses before the entry runs.
#include "platform/StartUp.h"

bool PreparePlatform() { return true; }
