// The file routines on Windows, over CreateFileA/ReadFile/WriteFile/
// FlushFileBuffers/ReplaceFileA/MoveFileExA. GetLastError codes 2 to 5
// already are the runtime's own; the others of the same meaning are mapped
// to them. A device (NUL, COM1, \\.\ names), a named pipe or a folder is
// refused; ReplaceFileA keeps the replaced file's attributes, security and
// streams, and a file with more than one link is written in place.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/fileio/FileIO.h"

namespace {

[[noreturn]] void RaiseLastError() {
  throw EInOutError::FromOS(static_cast<int>(GetLastError()));
}

HANDLE NativeHandle(const TFile& file) {
  return reinterpret_cast<HANDLE>(file.Native());
}

// A handle to anything but a file on a disk (a character device, a named
// pipe, a socket) is refused before it is read or written.
void RefuseUnlessDiskFile(const TFile& file) {
  if (GetFileType(NativeHandle(file)) != FILE_TYPE_DISK) throw EInOutError(ioAccessDenied);
}

// The existing file at path, or a closed TFile with GetLastError set.
TFile OpenExisting(const std::string& path, DWORD access, DWORD sharing) {
  const HANDLE handle = CreateFileA(path.c_str(), access, sharing, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return TFile();
  TFile file(reinterpret_cast<intptr_t>(handle));
  RefuseUnlessDiskFile(file);
  return file;
}

// The folder part of path with its closing separator, or "" for none.
std::string FolderOf(const std::string& path) {
  const size_t separator = path.find_last_of("\\/:");
  return separator == std::string::npos ? "" : path.substr(0, separator + 1);
}

std::string TempNameIn(const std::string& folder) {
  return folder + "~save-" + fileio_detail::RandomSuffix() + ".tmp";
}

// The folder takes no new file, but an existing file in it may still be
// writable in place.
bool FolderRefusesNewFiles(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT ||
         error == ERROR_FILENAME_EXCED_RANGE;
}

// The attributes that a new file standing in for existing must have too
// (ReplaceFileA carries them over on Windows, but not everywhere); normal
// ones for a new file of its own.
DWORD AttributesToKeep(const TFile& existing) {
  BY_HANDLE_FILE_INFORMATION info;
  if (!existing.IsOpen() || !GetFileInformationByHandle(NativeHandle(existing), &info))
    return FILE_ATTRIBUTE_NORMAL;
  const DWORD kept = info.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                              FILE_ATTRIBUTE_ARCHIVE |
                                              FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  return kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
}

}  // namespace

TFile::~TFile() {
  if (IsOpen()) CloseHandle(NativeHandle(*this));
}

TFile OpenForReading(const std::string& path) {
  TFile file = OpenExisting(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  if (!file.IsOpen()) RaiseLastError();
  return file;
}

void BlockRead(TFile& file, void* buffer, size_t count) {
  auto* bytes = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    DWORD got = 0;
    if (!ReadFile(NativeHandle(file), bytes + done, static_cast<DWORD>(count - done), &got,
                  nullptr))
      RaiseLastError();
    if (got == 0) throw EInOutError(ioReadBeyondEnd);
    done += got;
  }
}

void BlockWrite(TFile& file, const void* buffer, size_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  size_t done = 0;
  while (done < count) {
    DWORD put = 0;
    if (!WriteFile(NativeHandle(file), bytes + done, static_cast<DWORD>(count - done), &put,
                   nullptr))
      RaiseLastError();
    if (put == 0) throw EInOutError(ioDiskFull);
    done += put;
  }
}

void FlushFile(TFile& file) {
  if (!FlushFileBuffers(NativeHandle(file))) RaiseLastError();
}

void CloseFile(TFile& file) {
  if (!CloseHandle(reinterpret_cast<HANDLE>(file.Release()))) RaiseLastError();
}

namespace fileio_detail {

int RuntimeCodeOf(int osError) {
  switch (osError) {
    case ERROR_FILE_NOT_FOUND: return ioFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_DIRECTORY: return ioInvalidFileName;
    case ERROR_TOO_MANY_OPEN_FILES: return ioTooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return ioAccessDenied;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return ioDiskFull;
    default: return 0;
  }
}

std::string ReplacementTarget(const std::string& path) {
  return path;
}

TFile OpenExistingForWriting(const std::string& path) {
  // A read-only file refuses GENERIC_WRITE, but the attribute is asked
  // first, for file systems that map it to permissions that an
  // administrator bypasses. Deleting is shared so that ReplaceFileA can
  // replace the file while it is open here.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    throw EInOutError(ioAccessDenied);
  TFile file = OpenExisting(path, GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
  if (!file.IsOpen() && GetLastError() != ERROR_FILE_NOT_FOUND) RaiseLastError();
  return file;
}

bool KeepsIdentityWhenReplaced(const TFile& existing) {
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileInformationByHandle(NativeHandle(existing), &info) && info.nNumberOfLinks == 1;
}

TFile CreateBeside(const std::string& target, const TFile& existing, std::string& tempPath) {
  const std::string folder = FolderOf(target);
  const DWORD attributes = AttributesToKeep(existing);
  HANDLE handle;
  int attempts = 0;
  do {
    tempPath = TempNameIn(folder);
    handle = CreateFileA(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes,
                         nullptr);
  } while (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS &&
           ++attempts < 100);
  if (handle != INVALID_HANDLE_VALUE) return TFile(reinterpret_cast<intptr_t>(handle));
  if (existing.IsOpen() && FolderRefusesNewFiles(GetLastError())) return TFile();
  RaiseLastError();
}

bool RenameOver(TFile& file, std::string& tempPath, const std::string& to, bool replacing) {
  CloseFile(file);  // the new file always has its name here
  const std::string& from = tempPath;
  const DWORD moveFlags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (!replacing) {
    if (!MoveFileExA(from.c_str(), to.c_str(), moveFlags)) RaiseLastError();
    return true;
  }
  if (ReplaceFileA(to.c_str(), from.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                   nullptr))
    return true;
  switch (GetLastError()) {
    case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
      // The old file is gone and the new one kept its name: move it there.
      if (!MoveFileExA(from.c_str(), to.c_str(), moveFlags)) RaiseLastError();
      return true;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_UNABLE_TO_REMOVE_REPLACED: return false;
    default: RaiseLastError();
  }
}

void WriteInPlace(TFile& file, const void* data, size_t size) {
  BlockWrite(file, data, size);
  if (!SetEndOfFile(NativeHandle(file))) RaiseLastError();
  FlushFile(file);
  CloseFile(file);
}

void RemoveQuietly(const std::string& path) {
  if (!path.empty()) DeleteFileA(path.c_str());
}

}  // namespace fileio_detail
