/*
 * Lists a folder by collecting its entries in whatever order readdir gives them, then sorting, so
 * that the result can be compared directly.
 */
#include "tests/support/FolderListing.h"

#include <dirent.h>

#include <algorithm>

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}
