// The file routines of every operating system: the messages of the codes,
// the reading and writing of blocks, and the safe replacement of a file's
// contents, over the system's part (FileIO_os.h), which this file calls and
// which calls nothing back.
#include "platform/fileio/FileIO.h"

#include <cstdio>
#include <map>
#include <random>
#include <utility>

#include "platform/fileio/FileIOFaults.h"
#include "platform/fileio/FileIO_os.h"

namespace os = fileio_os;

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
  const int code = os::RuntimeCodeOf(osError);
  return code != 0 ? EInOutError(code) : Numbered(osError);
}

EInOutError EInOutError::Numbered(int osError) {
  return EInOutError(osError, "I/O error " + std::to_string(osError));
}

TFile& TFile::operator=(TFile&& other) noexcept {
  if (this != &other) {
    TFile old(Release());
    Handle = other.Release();
  }
  return *this;
}

TFile::~TFile() {
  if (IsOpen()) os::CloseQuietly(Handle);
}

intptr_t TFile::Release() {
  return std::exchange(Handle, ClosedHandle);
}

static_assert(TFile::ClosedHandle == os::NoHandle, "a closed TFile holds no handle");

namespace {

std::map<TSaveStep, int> InjectedErrors;

// The error injected for the step, 0 for none.
int Injected(TSaveStep step) {
  const auto found = InjectedErrors.find(step);
  return found != InjectedErrors.end() ? found->second : 0;
}

// The step's injected error after its work is done, or result when none is
// injected for it.
int Checked(TSaveStep step, int result) {
  return result == 0 ? Injected(step) : result;
}

// The step's injected error without doing its work, or the result of call.
template <typename Call>
int Tried(TSaveStep step, Call call) {
  const int injected = Injected(step);
  return injected != 0 ? injected : call();
}

void RaiseIf(int osError) {
  if (osError != 0) throw EInOutError::FromOS(osError);
}

// A read or a write never has a bad name: an error of one shows its number.
void RaiseIfTransferFailed(int osError) {
  if (osError == 0) return;
  throw os::SpeaksOfAPath(osError) ? EInOutError::Numbered(osError)
                                   : EInOutError::FromOS(osError);
}

// 16 random hexadecimal digits for a temporary name, so that names planted
// in advance or left by a crash are unlikely to be met; one that is met is
// retried with another.
std::string RandomSuffix() {
  std::random_device random;
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%08x%08x", random(), random());
  return suffix;
}

// The folder part of path with its closing separator, or "" for none.
std::string FolderOf(const std::string& path) {
  const size_t separator = path.find_last_of(os::FolderSeparators);
  return separator == std::string::npos ? "" : path.substr(0, separator + 1);
}

std::string TempNameIn(const std::string& folder) {
  return folder + os::TemporaryPrefix + RandomSuffix() + ".tmp";
}

// The file that a save to path writes: a symbolic link's final target,
// followed as opening the link follows it, whether that exists or not. A
// loop of links is left to the opening, which reports it.
int ReplacementTarget(const std::string& path, std::string& target) {
  target = path;
  for (int hop = 0; hop < 40; ++hop) {
    std::string contents;
    const std::string folder = FolderOf(target);
    if (const int error = os::LinkContents(target, folder, contents)) return error;
    if (contents.empty()) return 0;
    const bool absolute = contents.find_first_of(os::FolderSeparators) == 0;
    target = absolute ? contents : folder + contents;
  }
  target = path;
  return 0;
}

// Tries action with name where one is given, and then with fresh temporary
// names in folder, until one is not taken.
int WithFreshName(const std::string& folder, std::string& name,
                  int (*action)(const std::string& name, os::Handle handle, os::Handle& out),
                  os::Handle handle, os::Handle& out) {
  int error = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (attempt > 0 || name.empty()) name = TempNameIn(folder);
    error = action(name, handle, out);
    if (!os::NameTaken(error)) break;
  }
  if (error != 0) name.clear();
  return error;
}

int CreateNamed(const std::string& name, os::Handle existing, os::Handle& file) {
  return os::CreateExclusive(name, existing, file);
}

int NameHeld(const std::string& name, os::Handle hold, os::Handle&) {
  return os::NameHeld(hold, name);
}

// The new file of a replacement, and how it takes the target's place.
enum class TNewFile {
  Unnamed,  // no name until it is written and closed
  Named,    // under a temporary name from the start
  Target,   // the target itself, which did not exist
};

struct TReplacement {
  TFile File;
  TNewFile Kind = TNewFile::Named;
  std::string Name;  // its name, "" while it has none
};

// Gives the new file what existing carries beyond its bytes. False where
// this user may not give it that (a group the user is not in, an attribute
// reserved to the system), so that existing is to be written in place; what
// the file system does not store (a mode where it refuses chmod, attributes
// where it has none) the new file does without. Any other failure, such as
// an I/O error, raises its error.
bool MatchExisting(const TFile& file, const TFile& existing) {
  const os::Handle to = file.Native(), from = existing.Native();
  const int group = Tried(TSaveStep::Group, [&] { return os::MatchGroup(to, from); });
  if (os::NotPermitted(group)) return false;
  RaiseIf(group);
  const int attributes =
      Tried(TSaveStep::Attributes, [&] { return os::MatchAttributes(to, from); });
  if (os::NotPermitted(attributes)) return false;
  if (!os::NotStored(attributes)) RaiseIf(attributes);
  // The new file is this user's own: a refused chmod is the file system's.
  const int mode = Tried(TSaveStep::Mode, [&] { return os::MatchMode(to, from); });
  if (!os::NotStored(mode) && !os::NotPermitted(mode)) RaiseIf(mode);
  return true;
}

// Closes the new file and removes its name, if it has one: 0, or the error
// of the removal.
int Discard(TReplacement& made) {
  made.File = TFile();
  if (made.Name.empty()) return 0;
  const int error = Tried(TSaveStep::Remove, [&] { return os::Remove(made.Name); });
  made.Name.clear();
  return error;
}

// Gives the new file what existing carries, or discards it where existing
// is to be written in place instead, or when that fails.
void MatchOrDiscard(TReplacement& made, const TFile& existing) {
  bool matched = false;
  try {
    matched = MatchExisting(made.File, existing);
  } catch (...) {
    Discard(made);
    throw;
  }
  if (!matched) RaiseIf(Discard(made));
}

// Creates the new file beside target: unnamed where the system allows, else
// under a temporary name, else (a new file whose temporary name would be too
// long) the target itself. A closed file when existing must be written in
// place instead: the folder takes no new file, or the new one cannot carry
// what existing does. A failure leaves no new file.
TReplacement CreateBeside(const std::string& target, const TFile& existing) {
  const std::string folder = FolderOf(target);
  TReplacement made;
  os::Handle handle = os::NoHandle;
  made.Kind = TNewFile::Unnamed;
  int error = Tried(TSaveStep::MakeUnnamed,
                    [&] { return os::CreateUnnamed(folder, existing.Native(), handle); });
  if (os::NoUnnamedFiles(error)) {
    made.Kind = TNewFile::Named;
    error = WithFreshName(folder, made.Name, CreateNamed, existing.Native(), handle);
  }
  if (error != 0 && existing.IsOpen() && os::FolderRefusesNewFiles(error)) return made;
  if (error != 0 && !existing.IsOpen() && os::NameTooLong(error)) {
    made.Kind = TNewFile::Target;
    made.Name = target;
    error = os::CreateExclusive(target, os::NoHandle, handle);
    if (error != 0) made.Name.clear();
  }
  RaiseIf(error);
  made.File = TFile(handle);
  if (existing.IsOpen()) MatchOrDiscard(made, existing);
  return made;
}

// Gives the written, closed unnamed file its name: the temporary one given
// (or a fresh one, where that is taken) beside target, or the target itself
// when that is new and a temporary name would be too long. 0, or the error
// of the system.
int NameUnnamed(TReplacement& made, const TFile& hold, const std::string& target,
                bool replacing, const std::string& name) {
  os::Handle unused;
  made.Name = name;
  const int error = WithFreshName(FolderOf(target), made.Name, NameHeld, hold.Native(), unused);
  if (error == 0 || replacing || !os::NameTooLong(error)) return error;
  made.Kind = TNewFile::Target;
  const int direct = os::NameHeld(hold.Native(), target);
  if (direct == 0) made.Name = target;
  return direct;
}

void WriteInPlace(TFile& file, const void* data, size_t size) {
  RaiseIf(os::RefuseBeyondSizeLimit(size));
  BlockWrite(file, data, size);
  RaiseIf(Tried(TSaveStep::Truncate, [&] { return os::CutToSize(file.Native(), size); }));
  FlushFile(file);
  CloseFile(file);
}

// Writes, flushes and closes the new file, names it and renames it over
// target. False, with the new file gone and target as it was, when the
// system refuses the name or the rename in a way that writing existing in
// place could serve.
bool PutInPlaceOf(TReplacement& made, const std::string& target, const void* data, size_t size,
                  bool replacing) {
  BlockWrite(made.File, data, size);
  FlushFile(made.File);
  TFile hold;
  if (made.Kind == TNewFile::Unnamed) {
    os::Handle handle = os::NoHandle;
    RaiseIf(os::HoldUnnamed(made.File.Native(), handle));
    hold = TFile(handle);
  }
  // A kill leaves the name if it comes between the link and the rename, or
  // comes while the process runs on towards the link: it takes effect only
  // as the process leaves its next call to the system. So the name is made
  // before the close, and the close is the last thing before the link.
  const std::string name = hold.IsOpen() ? TempNameIn(FolderOf(target)) : "";
  CloseFile(made.File);
  if (made.Kind == TNewFile::Unnamed) {
    const int error = NameUnnamed(made, hold, target, replacing, name);
    if (error != 0 && replacing && os::FolderRefusesNewFiles(error)) return false;
    RaiseIf(error);
  }
  if (made.Kind == TNewFile::Target) return true;
  const int error = Tried(TSaveStep::Rename, [&] {
    return os::RenameOver(made.Name, target, FolderOf(target), replacing);
  });
  if (error != 0 && replacing && os::RenameServedInPlace(error)) return false;
  RaiseIf(error);
  return true;
}

}  // namespace

void InjectSaveFault(TSaveStep step, int osError) {
  if (step == TSaveStep::None)
    InjectedErrors.clear();
  else
    InjectedErrors[step] = osError;
}

TFile OpenForReading(const std::string& path) {
  os::Handle handle = os::NoHandle;
  RaiseIf(os::OpenForReading(path, handle));
  return TFile(handle);
}

void BlockRead(TFile& file, void* buffer, size_t count) {
  auto* bytes = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    size_t got = 0;
    RaiseIfTransferFailed(os::ReadSome(file.Native(), bytes + done, count - done, got));
    if (got == 0) throw EInOutError(ioReadBeyondEnd);
    done += got;
  }
}

void BlockWrite(TFile& file, const void* buffer, size_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  size_t done = 0;
  while (done < count) {
    size_t put = 0;
    RaiseIfTransferFailed(Tried(TSaveStep::Write, [&] {
      return os::WriteSome(file.Native(), bytes + done, count - done, put);
    }));
    if (put == 0) throw EInOutError(ioDiskFull);
    done += put;
  }
}

void FlushFile(TFile& file) {
  RaiseIfTransferFailed(Checked(TSaveStep::Flush, os::Flush(file.Native())));
}

void CloseFile(TFile& file) {
  // The handle is gone after the close whatever it returns, so it is
  // released first and never closed twice.
  RaiseIfTransferFailed(Checked(TSaveStep::Close, os::Close(file.Release())));
}

void ReplaceFileContents(const std::string& path, const void* data, size_t size) {
  std::string target;
  RaiseIf(ReplacementTarget(path, target));
  os::Handle handle = os::NoHandle;
  RaiseIf(os::OpenExistingForWriting(target, handle));
  TFile existing(handle);
  if (existing.IsOpen() && !os::KeepsIdentityWhenReplaced(existing.Native()))
    return WriteInPlace(existing, data, size);
  TReplacement made = CreateBeside(target, existing);
  if (!made.File.IsOpen()) return WriteInPlace(existing, data, size);
  bool replaced = false;
  try {
    replaced = PutInPlaceOf(made, target, data, size, existing.IsOpen());
  } catch (...) {
    Discard(made);  // the failure is what the save reports
    throw;
  }
  if (replaced) return;
  RaiseIf(Discard(made));
  WriteInPlace(existing, data, size);
}
