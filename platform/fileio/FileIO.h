// The runtime's file routines: open an existing file for reading, create a
// new file, transfer one block, flush, close, and replace a file's contents
// without ever leaving it half written. Every failure raises EInOutError with
// a numeric code and its message.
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

// Opens an existing file for reading only.
TFile OpenForReading(const std::string& path);
// Reads exactly count bytes; a file that ends first raises code 100.
void BlockRead(TFile& file, void* buffer, size_t count);
// Writes exactly count bytes; a write that stops short raises code 101.
void BlockWrite(TFile& file, const void* buffer, size_t count);
// Forces the written bytes to the disk.
void FlushFile(TFile& file);
void CloseFile(TFile& file);

// Replaces the contents of path by the given bytes, or leaves the file as it
// was: the bytes go to a new file in the same folder, which is flushed and
// then renamed over path. A read-only file is refused, not replaced.
void ReplaceFileContents(const std::string& path, const void* data, size_t size);

// The full path of the running program's file.
std::string ProgramFileName();

// What ReplaceFileContents is built from; each operating system has its own.
namespace fileio_detail {
// The runtime's code of an error of the same meaning, or 0 for none.
int RuntimeCodeOf(int osError);
// Raises the error that opening an existing path for writing would give;
// nothing when the file can be written or does not exist.
void CheckWritable(const std::string& path);
// The file that a replacement of path must replace (a link's target).
std::string ReplacementTarget(const std::string& path);
// Creates a new, uniquely named file in the folder of target, with the
// permissions of target when it exists; its name goes to tempPath.
TFile CreateBeside(const std::string& target, std::string& tempPath);
// Renames from over to, replacing to, and makes the rename durable.
void RenameOver(const std::string& from, const std::string& to);
void RemoveQuietly(const std::string& path);
}  // namespace fileio_detail
