// A seam for tests: makes one step of the file routines (of every save, and
// the close of every load) fail with an error of the
// operating system, as a failing disk, a full quota or a network file system
// would, without such a file system. The step's real work is done or not as
// the failing system would: a failed close still closes the file; a failed
// write, flush or rename changes nothing.
#pragma once

enum class TSaveStep { None, Write, Flush, Close, Rename };

// From now on the step fails with osError; TSaveStep::None ends it.
void InjectSaveFault(TSaveStep step, int osError = 0);
