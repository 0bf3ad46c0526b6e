// A seam for tests: makes steps of the file routines (of every save, and
// the close of every load) fail with an error of the
// operating system, as a failing disk, a full quota, a network file system
// or one that refuses chmod would, without such a file system. The step's
// real work is done or not as the failing system would: a failed close
// still closes the file; any other failed step changes nothing.
#pragma once

enum class TSaveStep {
  None,
  Write,
  Flush,
  Close,
  Rename,
  MakeUnnamed,  // the new file without a name, where the system has such files
  Group,        // giving the new file the old one's group,
  Attributes,   // its extended attributes (ACL among them)
  Mode,         // and its permissions
  Truncate,     // cutting a file written in place to its new size
  Remove,       // removing a new file that is not used after all
};

// From now on the step fails with osError (0: no longer), beside the steps
// made to fail before; TSaveStep::None ends every fault.
void InjectSaveFault(TSaveStep step, int osError = 0);
