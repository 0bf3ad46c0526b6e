// The runtime's file routines: open an existing file for reading, transfer
// one block, flush, close, and replace a file's contents. Every failure
// raises EInOutError with a numeric code and its message.
//
// Only regular files are read or written: a folder, FIFO, device node or
// socket is refused before anything waits on it or writes to it. A save keeps
// the file what it was (owner, links, attributes, mode): it replaces the file
// by a new one only where that changes nothing but the contents, and
// otherwise writes the bytes into the file itself.
//
// Provides: the calls below, one implementation per operating system
// (FileIO_posix.cpp, FileIO_win32.cpp) over the shared parts in FileIO.cpp.
// Does not provide: text files, seeking, sharing modes, or retries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// Codes of the runtime's own: the operating system's errors of the same
// meaning are reported under these numbers.
constexpr int ioFileNotFound = 2;
constexpr int ioInvalidFileName = 3;
constexpr int ioTooManyOpenFiles = 4;
constexpr int ioAccessDenied = 5;
constexpr int ioReadBeyondEnd = 100;
constexpr int ioDiskFull = 101;
constexpr int ioInvalidNumericInput = 106;

// The message of a code, without a closing full stop: "File not found",
// or "I/O error 17" for a code outside the table.
std::string IOErrorMessage(int code);

class EInOutError : public std::runtime_error {
 public:
  // An error of one of the runtime's codes, with its message.
  explicit EInOutError(int code);
  // An error of the operating system: a code of the runtime where the error
  // means the same, otherwise the system's own number with "I/O error N".
  static EInOutError FromOS(int osError);

  int ErrorCode;

 private:
  EInOutError(int code, const std::string& message);
};

// An open file. CloseFile closes it and reports a failure; a file still open
// when its TFile goes away (an early exit by an error) is closed quietly.
class TFile {
 public:
  TFile() = default;
  explicit TFile(intptr_t handle) : Handle(handle) {}
  TFile(TFile&& other) noexcept : Handle(other.Release()) {}
  TFile& operator=(TFile&& other) noexcept;
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;
  ~TFile();

  bool IsOpen() const { return Handle != ClosedHandle; }
  intptr_t Native() const { return Handle; }
  intptr_t Release();

  static constexpr intptr_t ClosedHandle = -1;

 private:
  intptr_t Handle = ClosedHandle;
};

// Opens an existing regular file for reading only; a folder, FIFO, device or
// socket is refused at once, never waited on.
TFile OpenForReading(const std::string& path);
// Reads exactly count bytes; a file that ends first raises code 100.
void BlockRead(TFile& file, void* buffer, size_t count);
// Writes exactly count bytes; a write that stops short raises code 101.
void BlockWrite(TFile& file, const void* buffer, size_t count);
// Forces the written bytes to the disk.
void FlushFile(TFile& file);
void CloseFile(TFile& file);

// Replaces the contents of path by the given bytes. A file that can be
// replaced without changing what it is gets a new file in the same folder,
// flushed and renamed over it, so that it holds the old bytes or the new ones
// whatever happens. Any other writable file (other owner, more than one link,
// extended attributes, a folder that takes no new file...) is overwritten in
// place and cut to size; a write there that fails part way (after the checks
// that can be made first, such as the file-size limit) leaves what it wrote.
// A read-only file and anything that is not a regular file are refused and
// left alone.
void ReplaceFileContents(const std::string& path, const void* data, size_t size);

// What ReplaceFileContents is built from; each operating system has its own.
namespace fileio_detail {
// The runtime's code of an error of the same meaning, or 0 for none.
int RuntimeCodeOf(int osError);
// The file that a replacement of path must replace (a link's target).
std::string ReplacementTarget(const std::string& path);
// The existing file at path, opened for writing without changing it; a
// closed TFile when there is none. Raises for what may not be written.
TFile OpenExistingForWriting(const std::string& path);
// Whether a new file renamed over existing would be the same file to its
// users: its only name, the same owner, nothing the new file would lose.
bool KeepsIdentityWhenReplaced(const TFile& existing);
// Creates a new file in the folder of target, with the permissions of
// existing when it is open: unnamed where the system allows (tempPath is
// then ""), else under a fresh name that goes to tempPath. A closed TFile
// when the folder takes no new file that could stand in for existing, so
// that existing is written in place instead.
TFile CreateBeside(const std::string& target, const TFile& existing, std::string& tempPath);
// Names the written new file beside to when it has no name yet (its name
// goes to tempPath), closes it, renames it over to and makes the rename
// durable. False, with to left as it was, when the system refuses the name
// or the rename in a way that writing in place could serve (allowed only
// when replacing is true).
bool RenameOver(TFile& file, std::string& tempPath, const std::string& to, bool replacing);
// Writes the bytes over the start of the open file, cuts it to their size,
// flushes and closes it.
void WriteInPlace(TFile& file, const void* data, size_t size);
// Removes the file of that name, if any; nothing for "".
void RemoveQuietly(const std::string& path);
// 16 random hexadecimal digits for a temporary name, so that names planted
// in advance or left by a crash are unlikely to be met; one that is met is
// retried with another.
std::string RandomSuffix();
}  // namespace fileio_detail
