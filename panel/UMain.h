// The control panel: an always-on-top tool window with Load Position, Save
// Position and Scramble.
#pragma once

// Creates the panel from its form description and shows it.
void CreateControlPanel();

// Asks the panel to close; it refuses and stays until the program ends.
void CloseControlPanel();
