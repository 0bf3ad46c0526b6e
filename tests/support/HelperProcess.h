// A shell command that a test runs beside itself (an X input driver, say),
// which ends with the test however the test ends: when the object goes, when
// the test process exits, and when it is killed outright (SIGKILL included).
// The command runs in a process group of its own; a parent-death signal
// makes its shell end that whole group once the test process is gone.
#pragma once

#include <sys/types.h>

#include <string>

class THelperProcess {
 public:
  explicit THelperProcess(const std::string& command);
  ~THelperProcess();
  THelperProcess(const THelperProcess&) = delete;
  THelperProcess& operator=(const THelperProcess&) = delete;

 private:
  pid_t Group;
};
