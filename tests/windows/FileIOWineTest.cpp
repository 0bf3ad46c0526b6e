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

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "panel/PositionFile.h"
#include "platform/fileio/FileIO.h"
#include "platform/fileio/FileIOFaults.h"
#include "tests/support/TestPositions.h"
#include "tests/windows/WineChecks.h"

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

// The names in folder, as UTF-16.
std::vector<std::wstring> NamesIn(const std::string& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const std::wstring pattern = std::wstring(folder.begin(), folder.end()) + L"\\*";
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

std::string MadeFolder(const std::string& folder, const std::string& name) {
  const std::string path = folder + "\\" + name;
  CreateDirectoryA(path.c_str(), nullptr);
  return path;
}

// A save that fails at any step of writing the new file, its close and its
// rename included, reports the failure and leaves the old file as it was.
std::string FailedStepsLeaveTheOldFile(const std::string& base) {
  const std::string folder = MadeFolder(base, "faults");
  const std::string path = folder + "\\position.zto";
  const TSaveStep steps[] = {TSaveStep::Write, TSaveStep::Flush, TSaveStep::Close,
                             TSaveStep::Rename};
  for (const TSaveStep step : steps) {
    const std::string which = " (step " + std::to_string(static_cast<int>(step)) + ")";
    WriteWhole(path, OtherPosition());
    InjectSaveFault(step, ERROR_IO_DEVICE);
    const std::string message = MessageOf([&] { SavePosition(path, SolvedPosition()); });
    InjectSaveFault(TSaveStep::None);
    if (message != "I/O error " + std::to_string(ERROR_IO_DEVICE))
      return "the save gave '" + message + "'" + which;
    const TSnapshot after = SnapshotOf(path, folder);
    if (after.Contents != BytesOf(OtherPosition())) return "the old file changed" + which;
    if (after.Names != std::vector<std::string>{"position.zto"}) return "a file was left" + which;
  }
  return "";
}

// New files at every path length from 240 up to MAX_PATH, in folders so deep
// that the temporary name beside them would pass it; no other file is left.
std::string NewFilesAtLongPathsAreSaved(const std::string& base) {
  char full[MAX_PATH * 2];
  GetFullPathNameA(MadeFolder(base, "long").c_str(), sizeof full, full, nullptr);
  const std::string top = full;
  for (size_t length = 240; length < MAX_PATH; ++length) {
    const size_t folderLength = std::min<size_t>(length - 6, 247);  // CreateDirectory's limit
    const std::string folder = MadeFolder(top, std::string(folderLength - top.size() - 1, 'd'));
    const std::string path = folder + "\\" + std::string(length - folderLength - 5, 'n') + ".zto";
    const std::string at = "a path of " + std::to_string(path.size());
    const std::string message = MessageOf([&] { SavePosition(path, OtherPosition()); });
    if (!message.empty()) return at + ": " + message;
    TStickerState position = SolvedPosition();
    LoadPosition(path, position);
    if (position != OtherPosition()) return at + " lost bytes";
    if (SnapshotOf(path, folder).Names.size() != 1) return at + " left a file";
    DeleteFileA(path.c_str());
    RemoveDirectoryA(folder.c_str());
  }
  return "";
}

// Names outside the ANSI code page, given in UTF-8, and a name of the code
// page given in its own bytes, as the ANSI dialogs hand it over.
std::string NamesOutsideTheCodePageWork(const std::string& base) {
  const std::string folder = MadeFolder(base, "names");
  const struct {
    const char* Name;
    const wchar_t* Wide;
  } names[] = {
      {"sn\xe2\x98\x83w.zto", L"sn\u2603w.zto"},
      {"\xc3\xbcn\xc3\xaf.zto", L"\u00fcn\u00ef.zto"},
      {"\xe6\x97\xa5\xe6\x9c\xac.zto", L"\u65e5\u672c.zto"},
      {"caf\xe9.zto", L"caf\u00e9.zto"},  // code page 1252
  };
  for (const auto& name : names) {
    const std::string path = folder + "\\" + name.Name;
    std::string message = MessageOf([&] { SavePosition(path, OtherPosition()); });
    if (!message.empty()) return std::string("saving gave '") + message + "'";
    TStickerState position = SolvedPosition();
    message = MessageOf([&] { LoadPosition(path, position); });
    if (!message.empty()) return std::string("loading gave '") + message + "'";
    if (position != OtherPosition()) return "the load gave another position";
    message = MessageOf([&] { SavePosition(path, SolvedPosition()); });
    if (!message.empty()) return std::string("saving again gave '") + message + "'";
    if (NamesIn(folder) != std::vector<std::wstring>{name.Wide}) return "the file has another name";
    DeleteFileW((std::wstring(folder.begin(), folder.end()) + L"\\" + name.Wide).c_str());
  }
  return "";
}

const TFolderCheck Checks[] = {
    {"failed_steps_leave_the_old_file", FailedStepsLeaveTheOldFile},
    {"new_files_at_long_paths", NewFilesAtLongPathsAreSaved},
    {"names_outside_the_code_page", NamesOutsideTheCodePageWork},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 100;
  const std::string folder = argv[1];
  CreateDirectoryA(folder.c_str(), nullptr);
  int failed = 0;
  for (const HostilePath& hostile : Cases) failed += ReportCheck(hostile.Name, Check(hostile, folder));
  return failed + RunFolderChecks(Checks, folder);
}
