// The report of a test program run under Wine: one line a check, "ok   NAME"
// or "FAIL NAME: what went wrong", written at once so that a check that
// never returns still shows the ones before it. The program's exit status is
// the number of checks that failed.
#pragma once

#include <cstdio>
#include <string>

// A check of its own, given the folder the program was told to work in; it
// returns what went wrong, or an empty text.
struct TFolderCheck {
  const char* Name;
  std::string (*Check)(const std::string& folder);
};

// Prints the line of one check and returns 1 if it failed, 0 if it passed.
inline int ReportCheck(const char* name, const std::string& problem) {
  std::printf("%s %s%s%s\n", problem.empty() ? "ok  " : "FAIL", name,
              problem.empty() ? "" : ": ", problem.c_str());
  std::fflush(stdout);
  return problem.empty() ? 0 : 1;
}

// Runs every check of the table on the folder and returns how many failed.
template <std::size_t Count>
int RunFolderChecks(const TFolderCheck (&checks)[Count], const std::string& folder) {
  int failed = 0;
  for (const TFolderCheck& check : checks) failed += ReportCheck(check.Name, check.Check(folder));
  return failed;
}
