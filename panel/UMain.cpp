#include "panel/UMain.h"

void CreateControlPanel() {}

void CloseControlPanel() {}
