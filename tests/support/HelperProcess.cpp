#include "tests/support/HelperProcess.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The shell waits for the command in the background, so that the hang-up
// that the parent's death sends is taken at once and ends the group.
std::string Guarded(const std::string& command) {
  return "trap 'kill -KILL 0' HUP; { " + command + "\n} & wait";
}
}  // namespace

THelperProcess::THelperProcess(const std::string& command) {
  const pid_t parent = getpid();
  const std::string script = Guarded(command);
  Group = fork();
  if (Group != 0) {
    if (Group > 0) setpgid(Group, Group);  // before any kill of the group
    return;
  }
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGHUP);
  if (getppid() != parent) _exit(1);  // the test ended before the signal was set
  execl("/bin/sh", "sh", "-c", script.c_str(), nullptr);
  _exit(127);
}

THelperProcess::~THelperProcess() {
  if (Group <= 0) return;
  kill(-Group, SIGKILL);
  waitpid(Group, nullptr, 0);
}
