// The file routines on Windows, over CreateFileA/ReadFile/WriteFile/
// FlushFileBuffers/MoveFileExA. GetLastError codes 2 to 5 already are the
// runtime's own; the others of the same meaning are mapped to them.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>

#include "platform/fileio/FileIO.h"

namespace {

[[noreturn]] void RaiseLastError() {
  throw EInOutError::FromOS(static_cast<int>(GetLastError()));
}

HANDLE NativeHandle(const TFile& file) {
  return reinterpret_cast<HANDLE>(file.Native());
}

TFile OpenOrRaise(const std::string& path, DWORD access, DWORD creation) {
  const HANDLE handle = CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) RaiseLastError();
  return TFile(reinterpret_cast<intptr_t>(handle));
}

// The folder part of path with its closing separator, or "" for none.
std::string FolderOf(const std::string& path) {
  const size_t separator = path.find_last_of("\\/:");
  return separator == std::string::npos ? "" : path.substr(0, separator + 1);
}

std::string TempNameIn(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  return folder + "~save-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(counter++) + ".tmp";
}

}  // namespace

TFile::~TFile() {
  if (IsOpen()) CloseHandle(NativeHandle(*this));
}

TFile OpenForReading(const std::string& path) {
  return OpenOrRaise(path, GENERIC_READ, OPEN_EXISTING);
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

std::string ProgramFileName() {
  char path[MAX_PATH];
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, length);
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

void CheckWritable(const std::string& path) {
  // A read-only file refuses GENERIC_WRITE, and MoveFileExA would refuse it
  // only after the new file was written. The attribute is asked first, for
  // file systems that map it to permissions that an administrator bypasses.
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    throw EInOutError(ioAccessDenied);
  const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
  } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
    RaiseLastError();
  }
}

std::string ReplacementTarget(const std::string& path) {
  return path;
}

TFile CreateBeside(const std::string& target, std::string& tempPath) {
  const std::string folder = FolderOf(target);
  HANDLE handle;
  int attempts = 0;
  do {
    tempPath = TempNameIn(folder);
    handle = CreateFileA(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  } while (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_EXISTS &&
           ++attempts < 100);
  if (handle == INVALID_HANDLE_VALUE) RaiseLastError();
  return TFile(reinterpret_cast<intptr_t>(handle));
}

void RenameOver(const std::string& from, const std::string& to) {
  if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    RaiseLastError();
}

void RemoveQuietly(const std::string& path) {
  DeleteFileA(path.c_str());
}

}  // namespace fileio_detail
