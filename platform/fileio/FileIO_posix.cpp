// The file routines on POSIX systems, over open/read/write/fsync/rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/fileio/FileIO.h"

namespace {

[[noreturn]] void RaiseLastError() {
  throw EInOutError::FromOS(errno);
}

int Descriptor(const TFile& file) {
  return static_cast<int>(file.Native());
}

TFile OpenOrRaise(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) RaiseLastError();
  return TFile(fd);
}

// The folder part of path with its closing slash, or "" for none.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// A name in folder that no other save of this process or another uses now.
std::string TempNameIn(const std::string& folder) {
  static std::atomic<unsigned> counter{0};
  return folder + ".save-" + std::to_string(getpid()) + "-" + std::to_string(counter++) +
         ".tmp";
}

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // durability of the rename is best effort
  fsync(fd);
  close(fd);
}

}  // namespace

TFile::~TFile() {
  if (IsOpen()) close(Descriptor(*this));
}

TFile OpenForReading(const std::string& path) {
  return OpenOrRaise(path, O_RDONLY);
}

void BlockRead(TFile& file, void* buffer, size_t count) {
  auto* bytes = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    const ssize_t got = read(Descriptor(file), bytes + done, count - done);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RaiseLastError();
    if (got == 0) throw EInOutError(ioReadBeyondEnd);
    done += static_cast<size_t>(got);
  }
}

void BlockWrite(TFile& file, const void* buffer, size_t count) {
  const auto* bytes = static_cast<const char*>(buffer);
  size_t done = 0;
  while (done < count) {
    const ssize_t put = write(Descriptor(file), bytes + done, count - done);
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) RaiseLastError();
    if (put == 0) throw EInOutError(ioDiskFull);
    done += static_cast<size_t>(put);
  }
}

void FlushFile(TFile& file) {
  if (fsync(Descriptor(file)) != 0) RaiseLastError();
}

void CloseFile(TFile& file) {
  // The descriptor is gone after close() whatever it returns, so it is
  // released first and never closed twice.
  if (close(static_cast<int>(file.Release())) != 0 && errno != EINTR) RaiseLastError();
}

std::string ProgramFileName() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  return std::string(path, static_cast<size_t>(length));
}

namespace fileio_detail {

int RuntimeCodeOf(int osError) {
  switch (osError) {
    case ENOENT: return ioFileNotFound;
    case ENAMETOOLONG:
    case ENOTDIR:
    case EINVAL:
    case EILSEQ: return ioInvalidFileName;
    case EMFILE:
    case ENFILE: return ioTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return ioAccessDenied;
    case ENOSPC:
    case EDQUOT: return ioDiskFull;
    default: return 0;
  }
}

void CheckWritable(const std::string& path) {
  // Opening for writing without O_TRUNC changes nothing, and it asks the
  // system itself: permission bits, immutable flags and read-only mounts
  // alike, also for root, whom access() would always let write.
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd >= 0) {
    close(fd);
  } else if (errno != ENOENT) {
    RaiseLastError();
  }
}

std::string ReplacementTarget(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;  // a dangling link is replaced itself
  std::string target(resolved);
  free(resolved);
  return target;
}

TFile CreateBeside(const std::string& target, std::string& tempPath) {
  const std::string folder = FolderOf(target);
  int fd;
  int attempts = 0;
  do {
    tempPath = TempNameIn(folder);
    fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  } while (fd < 0 && (errno == EEXIST || errno == EINTR) && ++attempts < 100);
  if (fd < 0) RaiseLastError();
  struct stat info;
  if (stat(target.c_str(), &info) == 0) fchmod(fd, info.st_mode & 07777);
  return TFile(fd);
}

void RenameOver(const std::string& from, const std::string& to) {
  if (rename(from.c_str(), to.c_str()) != 0) RaiseLastError();
  SyncFolder(FolderOf(to));
}

void RemoveQuietly(const std::string& path) {
  unlink(path.c_str());
}

}  // namespace fileio_detail
