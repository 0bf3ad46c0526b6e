// A save killed at any moment loses nothing: the loop of saves is killed
// with SIGKILL at random points, and each time the file holds either the
// position of the last save that completed or the one that was under way,
// all 132 bytes of it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Figures.h"
#include "NumberedPosition.h"
#include "panel/PositionFile.h"
#include "tests/support/FolderListing.h"

namespace {

constexpr int KillCount = 400;
// Long enough for several saves, so that kills land in every phase of one.
constexpr int LongestRunMicroseconds = 12000;
constexpr uint64_t NotNumbered = UINT64_MAX;

struct TKillOutcomes {
  int Old = 0, New = 0, Bad = 0, LeftoverFiles = 0;
  uint64_t SavesCompleted = 0;
};

std::string MakeScratchFolder() {
  std::string pattern = std::string(VOZ_SCRATCH_DIR) + "/save-kill-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return "";
  return pattern;
}

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// Starts the loop with its first number; its reports come through reportFd.
pid_t StartSaveLoop(const std::string& target, uint64_t first, int& reportFd) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    const std::string number = std::to_string(first);
    execl(VOZ_SAVE_LOOP, VOZ_SAVE_LOOP, target.c_str(), number.c_str(), nullptr);
    _exit(127);
  }
  close(fds[1]);
  reportFd = fds[0];
  return child;
}

// Waits until the loop says it has started, so that the time to the kill is
// spent saving, however slowly the program starts (under a sanitizer, say).
bool WaitForStart(int reportFd) {
  uint64_t started;
  return read(reportFd, &started, sizeof started) == sizeof started;
}

// The last number the loop reported, or first - 1 when it reported none.
uint64_t LastReported(int reportFd, uint64_t first) {
  uint64_t last = first - 1, number;
  while (read(reportFd, &number, sizeof number) == sizeof number) last = number;
  close(reportFd);
  return last;
}

TEST(KilledSave, LeavesTheOldOrTheNewPositionWhole) {
  const std::string folder = MakeScratchFolder();
  ASSERT_FALSE(folder.empty());
  const std::string target = folder + "/position.zto";
  SavePosition(target, NumberedPosition(0));

  std::mt19937 random(20261222);
  std::uniform_int_distribution<int> runLength(0, LongestRunMicroseconds);
  TKillOutcomes outcomes;
  uint64_t first = 1;
  for (int round = 0; round < KillCount; ++round) {
    int reportFd = -1;
    const pid_t child = StartSaveLoop(target, first, reportFd);
    ASSERT_GT(child, 0);
    ASSERT_TRUE(WaitForStart(reportFd));
    std::this_thread::sleep_for(std::chrono::microseconds(runLength(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save loop ended by itself, status " << status;
    const uint64_t last = LastReported(reportFd, first);
    outcomes.SavesCompleted += last + 1 - first;

    const std::string bytes = FileBytes(target);
    TStickerState held{};
    const bool whole = bytes.size() == held.size();
    if (whole) std::copy(bytes.begin(), bytes.end(), held.begin());
    const uint64_t number = whole ? NumberOfPosition(held).value_or(NotNumbered) : NotNumbered;
    if (number == last) {
      ++outcomes.Old;
    } else if (number == last + 1) {
      ++outcomes.New;
    } else {
      ++outcomes.Bad;
      ADD_FAILURE() << "kill " << round << ": " << bytes.size() << " bytes, last save " << last;
    }
    first = (number == NotNumbered ? last : number) + 1;
    for (const std::string& name : FilesIn(folder)) {
      if (name == "position.zto") continue;
      ++outcomes.LeftoverFiles;
      unlink((folder + "/" + name).c_str());
    }
  }
  unlink(target.c_str());
  rmdir(folder.c_str());

  RecordFigure("save-kill: kills", std::to_string(KillCount), "");
  RecordFigure("save-kill: saves completed", std::to_string(outcomes.SavesCompleted), "");
  RecordFigure("save-kill: old position whole", std::to_string(outcomes.Old), "");
  RecordFigure("save-kill: new position whole", std::to_string(outcomes.New), "");
  RecordFigure("save-kill: mixed or truncated", std::to_string(outcomes.Bad), "0");
  RecordFigure("save-kill: temporary files left by a kill", std::to_string(outcomes.LeftoverFiles),
               "");
  EXPECT_EQ(outcomes.Bad, 0);
  // A kill between a rename and its report is rare (the window is a few
  // microseconds), so it is counted, not required; the saves must have run.
  EXPECT_GT(outcomes.SavesCompleted, 0u);
}

}  // namespace
