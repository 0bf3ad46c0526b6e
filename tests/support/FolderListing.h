// What a folder holds, for tests that check which files a save leaves.
#pragma once

#include <string>
#include <vector>

// The names in folder, "." and ".." left out, sorted; empty if it cannot be
// read.
std::vector<std::string> FilesIn(const std::string& folder);
