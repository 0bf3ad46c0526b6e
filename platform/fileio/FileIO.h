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
// Paths are UTF-8 on every system.
//
// Provides: the calls below, in FileIO.cpp over one part per operating
// system (FileIO_os.h: FileIO_posix.cpp, FileIO_win32.cpp).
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
  // An error of the operating system shown by its number, "I/O error N",
  // whatever the number means elsewhere.
  static EInOutError Numbered(int osError);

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
// replaced without changing what it is (its group, mode, extended attributes
// and ACL are copied) gets a new file in the same folder, written, flushed,
// closed and only then renamed over it, so that it holds the old bytes or
// the new ones whatever happens, and a reported failure leaves it as it was.
// What the file system does not store (a mode where it refuses chmod,
// attributes where it has none) the new file does without. Any other
// writable file (other owner, more than one link, a group or attributes
// that this user may not set, a folder that takes no new file...) is
// overwritten in place and cut to size; a write there that fails part way
// (after the checks that can be made first, such as the file-size limit)
// leaves what it wrote. A new file whose folder takes no new file's name
// beside it (a path at the system's limit) is created itself and written. A symbolic link stays one:
// its target is replaced, or created when it does not exist. A read-only
// file and anything that is not a regular file are refused and left alone.
void ReplaceFileContents(const std::string& path, const void* data, size_t size);
