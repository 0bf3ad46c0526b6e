// The state check of the soak's build of the program: after the frame loop
// has ended, a turn still running is finished as its remaining frames would
// finish it, and the invariants are checked and recorded as figures.
#pragma once

// Returns 0 when every invariant holds, 1 otherwise.
int CheckStateAfterSoak();
