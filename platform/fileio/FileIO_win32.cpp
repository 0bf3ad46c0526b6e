// The file routines' part on Windows (FileIO_os.h), over the wide functions
// CreateFileW/ReadFile/WriteFile/FlushFileBuffers/ReplaceFileW/MoveFileExW,
// so that every name works whatever the ANSI code page. GetLastError codes
// 2 to 5 already are the runtime's own; the others of the same meaning are
// mapped to them. A device (NUL, COM1, \\.\ names), a named pipe or a folder
// is refused; ReplaceFileW keeps the replaced file's attributes, security
// and streams, and a file with more than one link is written in place.
// Windows has no unnamed files: the new file has a random name from the
// start.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "platform/fileio/FileIO.h"
#include "platform/fileio/FileIO_os.h"

namespace fileio_os {

namespace {

HANDLE Native(Handle file) {
  return reinterpret_cast<HANDLE>(file);
}

int LastError() {
  return static_cast<int>(GetLastError());
}

// The path in UTF-16. A name that is not UTF-8 is taken in the ANSI code
// page, as the ANSI functions and dialogs give it.
std::wstring Utf16(const std::string& path) {
  for (const UINT page : {UINT{CP_UTF8}, UINT{CP_ACP}}) {
    const DWORD flags = page == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
    const int size = static_cast<int>(path.size());
    const int length = MultiByteToWideChar(page, flags, path.data(), size, nullptr, 0);
    if (length <= 0) continue;
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(page, flags, path.data(), size, &wide[0], length);
    return wide;
  }
  return std::wstring();
}

// The path in UTF-16 for the wide functions; false for a path of MAX_PATH
// characters or more, which Windows takes only with a prefix and which the
// program's dialogs never give.
bool Widen(const std::string& path, std::wstring& wide) {
  wide = Utf16(path);
  return wide.size() < MAX_PATH;
}

constexpr int PathTooLong = ERROR_FILENAME_EXCED_RANGE;

// The existing file at path, refused unless it is a file on a disk (not a
// character device, a named pipe or a socket).
int OpenExisting(const std::string& path, DWORD access, DWORD sharing, Handle& file) {
  std::wstring name;
  if (!Widen(path, name)) return PathTooLong;
  const HANDLE handle = CreateFileW(name.c_str(), access, sharing, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    CloseHandle(handle);
    return ERROR_ACCESS_DENIED;
  }
  file = reinterpret_cast<Handle>(handle);
  return 0;
}

// The attributes that a new file standing in for existing must have too
// (ReplaceFileW carries them over on Windows, but not everywhere); normal
// ones for a new file of its own.
DWORD AttributesToKeep(Handle existing) {
  BY_HANDLE_FILE_INFORMATION info;
  if (existing == NoHandle || !GetFileInformationByHandle(Native(existing), &info))
    return FILE_ATTRIBUTE_NORMAL;
  const DWORD kept = info.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                              FILE_ATTRIBUTE_ARCHIVE |
                                              FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
  return kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL;
}

int Move(const std::string& from, const std::string& to) {
  std::wstring source, destination;
  if (!Widen(from, source) || !Widen(to, destination)) return PathTooLong;
  const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  return MoveFileExW(source.c_str(), destination.c_str(), flags) ? 0 : LastError();
}

}  // namespace

// --- Errors

int RuntimeCodeOf(int osError) {
  switch (osError) {
    case ERROR_FILE_NOT_FOUND: return ioFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_NO_UNICODE_TRANSLATION:
    case ERROR_DIRECTORY: return ioInvalidFileName;
    case ERROR_TOO_MANY_OPEN_FILES: return ioTooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return ioAccessDenied;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return ioDiskFull;
    default: return 0;
  }
}

bool SpeaksOfAPath(int osError) {
  switch (osError) {
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_NO_UNICODE_TRANSLATION:
    case ERROR_DIRECTORY: return true;
    default: return false;
  }
}

bool NameTaken(int osError) {
  return osError == ERROR_FILE_EXISTS || osError == ERROR_ALREADY_EXISTS;
}

bool NameTooLong(int osError) {
  return osError == ERROR_FILENAME_EXCED_RANGE;
}

bool FolderRefusesNewFiles(int osError) {
  return osError == ERROR_ACCESS_DENIED || osError == ERROR_WRITE_PROTECT ||
         osError == ERROR_FILENAME_EXCED_RANGE;
}

bool NoUnnamedFiles(int osError) {
  return osError == ERROR_NOT_SUPPORTED;
}

bool RenameServedInPlace(int osError) {
  return osError == ERROR_ACCESS_DENIED || osError == ERROR_SHARING_VIOLATION ||
         osError == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

bool NotStored(int osError) {
  return osError == ERROR_NOT_SUPPORTED;
}

bool NotPermitted(int osError) {
  return osError == ERROR_ACCESS_DENIED;
}

// --- Names

const char* const FolderSeparators = "\\/:";
const char* const TemporaryPrefix = "~save-";

// Links are followed by the system itself.
int LinkContents(const std::string&, const std::string&, std::string& contents) {
  contents.clear();
  return 0;
}

// --- Files

int OpenForReading(const std::string& path, Handle& file) {
  return OpenExisting(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, file);
}

int OpenExistingForWriting(const std::string& path, Handle& file) {
  // A read-only file refuses GENERIC_WRITE, but the attribute is asked
  // first, for file systems that map it to permissions that an
  // administrator bypasses. Deleting is shared so that ReplaceFileW can
  // replace the file while it is open here.
  std::wstring name;
  if (!Widen(path, name)) return PathTooLong;
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
    return ERROR_ACCESS_DENIED;
  const int error = OpenExisting(path, GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, file);
  return error == ERROR_FILE_NOT_FOUND ? 0 : error;
}

int ReadSome(Handle file, void* buffer, size_t count, size_t& done) {
  DWORD got = 0;
  const BOOL read = ReadFile(Native(file), buffer, static_cast<DWORD>(count), &got, nullptr);
  done = got;
  return read ? 0 : LastError();
}

int WriteSome(Handle file, const void* buffer, size_t count, size_t& done) {
  DWORD put = 0;
  const BOOL written = WriteFile(Native(file), buffer, static_cast<DWORD>(count), &put, nullptr);
  done = put;
  return written ? 0 : LastError();
}

int Flush(Handle file) {
  return FlushFileBuffers(Native(file)) ? 0 : LastError();
}

int Close(Handle file) {
  return CloseHandle(Native(file)) ? 0 : LastError();
}

void CloseQuietly(Handle file) {
  CloseHandle(Native(file));
}

int RefuseBeyondSizeLimit(size_t) {
  return 0;
}

int CutToSize(Handle file, size_t size) {
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  return SetFilePointerEx(Native(file), end, nullptr, FILE_BEGIN) && SetEndOfFile(Native(file))
             ? 0
             : LastError();
}

int Remove(const std::string& path) {
  std::wstring name;
  if (!Widen(path, name)) return PathTooLong;
  return DeleteFileW(name.c_str()) ? 0 : LastError();
}

// --- Replacing a file whole

bool KeepsIdentityWhenReplaced(Handle existing) {
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileInformationByHandle(Native(existing), &info) && info.nNumberOfLinks == 1;
}

int CreateUnnamed(const std::string&, Handle, Handle&) {
  return ERROR_NOT_SUPPORTED;
}

int CreateExclusive(const std::string& path, Handle existing, Handle& file) {
  std::wstring name;
  if (!Widen(path, name)) return PathTooLong;
  const HANDLE handle = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    AttributesToKeep(existing), nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  file = reinterpret_cast<Handle>(handle);
  return 0;
}

// The attributes come with the creation, the rest with ReplaceFileW.
int MatchGroup(Handle, Handle) {
  return 0;
}

int MatchAttributes(Handle, Handle) {
  return 0;
}

int MatchMode(Handle, Handle) {
  return 0;
}

int HoldUnnamed(Handle, Handle&) {
  return ERROR_NOT_SUPPORTED;
}

int NameHeld(Handle, const std::string&) {
  return ERROR_NOT_SUPPORTED;
}

int RenameOver(const std::string& from, const std::string& to, const std::string&,
               bool replacing) {
  std::wstring source, destination;
  if (!Widen(from, source) || !Widen(to, destination)) return PathTooLong;
  if (!replacing) return Move(from, to);
  if (ReplaceFileW(destination.c_str(), source.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                   nullptr, nullptr))
    return 0;
  const int error = LastError();
  // The old file is gone and the new one kept its name: move it there.
  return error == ERROR_UNABLE_TO_MOVE_REPLACEMENT ? Move(from, to) : error;
}

}  // namespace fileio_os
