// The parts of the file routines that every operating system shares: the
// messages of the codes and the safe replacement of a file's contents.
#include "platform/fileio/FileIO.h"

#include <cstdio>
#include <random>
#include <utility>

std::string IOErrorMessage(int code) {
  switch (code) {
    case ioFileNotFound: return "File not found";
    case ioInvalidFileName: return "Invalid filename";
    case ioTooManyOpenFiles: return "Too many open files";
    case ioAccessDenied: return "File access denied";
    case ioReadBeyondEnd: return "Read beyond end of file";
    case ioDiskFull: return "Disk full";
    case ioInvalidNumericInput: return "Invalid numeric input";
    default: return "I/O error " + std::to_string(code);
  }
}

EInOutError::EInOutError(int code) : EInOutError(code, IOErrorMessage(code)) {}

EInOutError::EInOutError(int code, const std::string& message)
    : std::runtime_error(message), ErrorCode(code) {}

EInOutError EInOutError::FromOS(int osError) {
  const int code = fileio_detail::RuntimeCodeOf(osError);
  if (code != 0) return EInOutError(code);
  return EInOutError(osError, "I/O error " + std::to_string(osError));
}

TFile& TFile::operator=(TFile&& other) noexcept {
  if (this != &other) {
    TFile old(Release());
    Handle = other.Release();
  }
  return *this;
}

intptr_t TFile::Release() {
  return std::exchange(Handle, ClosedHandle);
}

void ReplaceFileContents(const std::string& path, const void* data, size_t size) {
  using namespace fileio_detail;
  const std::string target = ReplacementTarget(path);
  TFile existing = OpenExistingForWriting(target);
  if (existing.IsOpen() && !KeepsIdentityWhenReplaced(existing))
    return WriteInPlace(existing, data, size);
  std::string tempPath;
  TFile file = CreateBeside(target, existing, tempPath);
  if (!file.IsOpen()) return WriteInPlace(existing, data, size);
  bool renamed = false;
  try {
    BlockWrite(file, data, size);
    FlushFile(file);
    renamed = RenameOver(file, tempPath, target, existing.IsOpen());
  } catch (...) {
    file = TFile();  // closed quietly, so that the new file can be removed
    RemoveQuietly(tempPath);
    throw;
  }
  if (renamed) return;
  file = TFile();
  RemoveQuietly(tempPath);
  WriteInPlace(existing, data, size);
}

std::string fileio_detail::RandomSuffix() {
  std::random_device random;
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%08x%08x", random(), random());
  return suffix;
}
