// The position file on the Windows build, under Wine: paths that are not
// files on a disk (a folder, the NUL device, a named pipe that would keep a
// read waiting for ever) are refused with a message and left alone, and a
// save keeps the file what it was: a file with a second link is written in
// place, others are replaced whole, and no temporary file stays behind.
// Prints one line a case and exits with the number of failed cases.
//   fileio_wine_test.exe FOLDER
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "panel/PositionFile.h"
#include "platform/fileio/FileIO.h"
#include "tests/support/TestPositions.h"

namespace {

enum class SaveOutcome { Refused, WrittenInPlace, Replaced, NotTried };

struct HostilePath {
  const char* Name;
  std::function<std::string(const std::string& folder)> Make;
  const char* LoadMessage;  // "": the load succeeds
  const char* SaveMessage;  // "": the save succeeds
  SaveOutcome Save;
};

// The message of what action raised, "" when it succeeded.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EInOutError& error) {
    return error.what();
  } catch (const std::exception& error) {
    return std::string("unexpected: ") + error.what();
  }
  return "";
}

bool WriteWhole(const std::string& path, const TStickerState& position) {
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  DWORD put = 0;
  const bool done = WriteFile(file, position.data(), position.size(), &put, nullptr) &&
                    put == position.size();
  CloseHandle(file);
  return done;
}

// The bytes of a file on the disk, with its file index; "" for anything else.
struct TSnapshot {
  std::string Contents;
  unsigned long long Index = 0;
  DWORD Links = 0;
  DWORD Attributes = INVALID_FILE_ATTRIBUTES;
  std::vector<std::string> Names;  // the names in the test's folder
};

TSnapshot SnapshotOf(const std::string& path, const std::string& folder) {
  TSnapshot shot;
  shot.Attributes = GetFileAttributesA(path.c_str());
  const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file != INVALID_HANDLE_VALUE && GetFileType(file) == FILE_TYPE_DISK) {
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(file, &info)) {
      shot.Index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
      shot.Links = info.nNumberOfLinks;
    }
    char buffer[512];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
      shot.Contents.append(buffer, got);
  }
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name != "." && name != "..") shot.Names.push_back(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  return shot;
}

std::string BytesOf(const TStickerState& position) {
  return std::string(position.begin(), position.end());
}

// What differs from what the case expects, "" for nothing.
std::string Check(const HostilePath& hostile, const std::string& folder) {
  const std::string path = hostile.Make(folder);
  const TSnapshot before = SnapshotOf(path, folder);
  TStickerState position = SolvedPosition();
  std::string message = MessageOf([&] { LoadPosition(path, position); });
  if (message != hostile.LoadMessage) return "load gave '" + message + "'";
  const TStickerState expected = message.empty() ? OtherPosition() : SolvedPosition();
  if (position != expected) return "the load left a wrong position";
  if (hostile.Save == SaveOutcome::NotTried) return "";

  message = MessageOf([&] { SavePosition(path, SolvedPosition()); });
  if (message != hostile.SaveMessage) return "save gave '" + message + "'";
  const TSnapshot after = SnapshotOf(path, folder);
  if (after.Names != before.Names) return "the save left or removed a file";
  if (after.Attributes != before.Attributes)
    return "the save changed the attributes from " + std::to_string(before.Attributes) + " to " +
           std::to_string(after.Attributes);
  const bool written = after.Contents == BytesOf(SolvedPosition());
  switch (hostile.Save) {
    case SaveOutcome::Refused:
      if (after.Contents != before.Contents) return "a refused save changed the file";
      break;
    case SaveOutcome::WrittenInPlace:
      if (!written) return "the file was not written";
      if (after.Index != before.Index || after.Links != before.Links)
        return "the file was replaced, not written in place";
      break;
    case SaveOutcome::Replaced:
      if (!written) return "the file was not written";
      if (after.Index == before.Index) return "the file was written in place, not replaced";
      break;
    case SaveOutcome::NotTried: break;
  }
  return "";
}

std::string PositionFileAt(const std::string& path) {
  WriteWhole(path, OtherPosition());
  return path;
}

// A pipe that nobody ever writes: a read from it would wait for ever. Each
// opening of it takes an instance of its own, and it is opened four times.
std::string MakeNamedPipe(const std::string&) {
  const char* name = "\\\\.\\pipe\\voz-position-test";
  for (int instance = 0; instance < 4; ++instance)
    CreateNamedPipeA(name, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                     PIPE_UNLIMITED_INSTANCES, 512, 512, 0, nullptr);
  return name;
}

const char* const AccessDenied = "File access denied";

const HostilePath Cases[] = {
    {"folder",
     [](const std::string& folder) {
       CreateDirectoryA((folder + "\\folder.zto").c_str(), nullptr);
       return folder + "\\folder.zto";
     },
     AccessDenied, AccessDenied, SaveOutcome::Refused},
    // Never saved onto: a fault would replace the device.
    {"nul_device", [](const std::string&) { return std::string("NUL"); }, AccessDenied, "",
     SaveOutcome::NotTried},
    {"nul_device_path", [](const std::string&) { return std::string("\\\\.\\NUL"); },
     AccessDenied, "", SaveOutcome::NotTried},
    {"named_pipe", MakeNamedPipe, AccessDenied, AccessDenied, SaveOutcome::Refused},
    {"missing", [](const std::string& folder) { return folder + "\\missing.zto"; },
     "File not found", "", SaveOutcome::NotTried},
    {"path_beyond_MAX_PATH",
     [](const std::string& folder) { return folder + "\\" + std::string(300, 'n') + ".zto"; },
     "Invalid filename", "Invalid filename", SaveOutcome::Refused},
    {"plain_file", [](const std::string& folder) { return PositionFileAt(folder + "\\plain.zto"); },
     "", "", SaveOutcome::Replaced},
    // ReplaceFileA gives the new file the attributes of the old one.
    {"hidden_file",
     [](const std::string& folder) {
       const std::string path = PositionFileAt(folder + "\\hidden.zto");
       SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN);
       return path;
     },
     "", "", SaveOutcome::Replaced},
    {"read_only_file",
     [](const std::string& folder) {
       const std::string path = PositionFileAt(folder + "\\readonly.zto");
       SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
       return path;
     },
     "", AccessDenied, SaveOutcome::Refused},
    {"hard_link",
     [](const std::string& folder) {
       const std::string path = PositionFileAt(folder + "\\linked.zto");
       CreateHardLinkA((folder + "\\second-name.zto").c_str(), path.c_str(), nullptr);
       return path;
     },
     "", "", SaveOutcome::WrittenInPlace},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 100;
  const std::string folder = argv[1];
  CreateDirectoryA(folder.c_str(), nullptr);
  int failed = 0;
  for (const HostilePath& hostile : Cases) {
    const std::string problem = Check(hostile, folder);
    std::printf("%s %s%s%s\n", problem.empty() ? "ok  " : "FAIL", hostile.Name,
                problem.empty() ? "" : ": ", problem.c_str());
    std::fflush(stdout);
    failed += problem.empty() ? 0 : 1;
  }
  return failed;
}
