// The file routines on POSIX systems, over open/read/write/fsync/rename.
// The new file of a replacement is made unnamed (O_TMPFILE) and linked into
// its folder only once it is written, where the system allows; elsewhere it
// has a random name from the start.
// A write past the process's file-size limit must fail with EFBIG rather
// than end the program, so every save ignores SIGXFSZ.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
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

int OpenRetrying(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// A folder gives the system's own error; a FIFO, device node or socket
// cannot hold a position, and is refused as access denied.
void RefuseUnlessRegular(const struct stat& info) {
  if (S_ISDIR(info.st_mode)) throw EInOutError::FromOS(EISDIR);
  if (!S_ISREG(info.st_mode)) throw EInOutError(ioAccessDenied);
}

// Opens path for access only when it is a regular file: -1 with errno when
// it cannot be opened. Anything else is refused before it is opened (so a
// device never sees an open) and again after (in case the path changed in
// between); O_NONBLOCK keeps that open from waiting on a FIFO.
int OpenRegularFile(const std::string& path, int accessFlags) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return -1;
  RefuseUnlessRegular(info);
  const int fd = OpenRetrying(path, accessFlags | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  TFile file(fd);
  if (fstat(fd, &info) != 0) RaiseLastError();
  RefuseUnlessRegular(info);
  if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) RaiseLastError();
  return static_cast<int>(file.Release());
}

// The folder part of path with its closing slash, or "" for none.
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string TempNameIn(const std::string& folder) {
  return folder + ".save-" + fileio_detail::RandomSuffix() + ".tmp";
}

// The folder takes no new file here, but an existing file in it may still
// be writable in place.
bool FolderRefusesNewFiles(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG;
}

// The file system or the kernel has no unnamed files (O_TMPFILE).
bool NoUnnamedFiles(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

// A new file in folder that has no name yet; -1 with errno when none could
// be made. It is named later through /proc, so it is made only where /proc
// is there.
int CreateUnnamed(const std::string& folder, mode_t mode) {
  if (access("/proc/self/fd", X_OK) != 0) {
    errno = EOPNOTSUPP;
    return -1;
  }
  return OpenRetrying(folder.empty() ? "." : folder, O_WRONLY | O_TMPFILE, mode);
}

// A new file under a fresh name in folder; -1 with errno when none could be
// made.
int CreateNamed(const std::string& folder, mode_t mode, std::string& tempPath) {
  int fd;
  int attempts = 0;
  do {
    tempPath = TempNameIn(folder);
    fd = OpenRetrying(tempPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
  } while (fd < 0 && errno == EEXIST && ++attempts < 100);
  if (fd < 0) tempPath.clear();
  return fd;
}

// Gives an unnamed new file a fresh name in folder, only once it has been
// written and flushed, so that a save that dies before leaves nothing
// behind. False with errno when no name could be given.
bool NameBeside(const TFile& file, const std::string& folder, std::string& tempPath) {
  const std::string self = "/proc/self/fd/" + std::to_string(Descriptor(file));
  int attempts = 0;
  do {
    tempPath = TempNameIn(folder);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tempPath.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return true;
  } while (errno == EEXIST && ++attempts < 100);
  tempPath.clear();  // the name that was met is another's
  return false;
}

// Gives a new file the mode and group of the file it stands in for; false
// when the group cannot be given.
bool MatchPermissions(int fd, const struct stat& existing) {
  struct stat info;
  if (fstat(fd, &info) != 0) return false;
  if (info.st_gid != existing.st_gid && fchown(fd, static_cast<uid_t>(-1), existing.st_gid) != 0)
    return false;
  return fchmod(fd, existing.st_mode & 07777) == 0;
}

// A write that would pass the file-size limit is refused before the file is
// touched: in place, a partial write would damage it.
void RefuseBeyondSizeLimit(size_t size) {
  rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return;
  if (size > limit.rlim_cur) throw EInOutError::FromOS(EFBIG);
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
  const int fd = OpenRegularFile(path, O_RDONLY);
  if (fd < 0) RaiseLastError();
  return TFile(fd);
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

std::string ReplacementTarget(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;  // a dangling link is replaced itself
  std::string target(resolved);
  free(resolved);
  return target;
}

TFile OpenExistingForWriting(const std::string& path) {
  signal(SIGXFSZ, SIG_IGN);
  // Opening for writing without O_TRUNC changes nothing, and it asks the
  // system itself: permission bits, immutable flags and read-only mounts
  // alike, also for root, whom access() would always let write.
  const int fd = OpenRegularFile(path, O_WRONLY);
  if (fd < 0 && errno == ENOENT) return TFile();
  if (fd < 0) RaiseLastError();
  return TFile(fd);
}

bool KeepsIdentityWhenReplaced(const TFile& existing) {
  struct stat info;
  if (fstat(Descriptor(existing), &info) != 0) return false;
  const bool hasAttributes = flistxattr(Descriptor(existing), nullptr, 0) > 0;
  return info.st_nlink == 1 && info.st_uid == geteuid() &&
         (info.st_mode & (S_ISUID | S_ISGID)) == 0 && !hasAttributes;
}

TFile CreateBeside(const std::string& target, const TFile& existing, std::string& tempPath) {
  const std::string folder = FolderOf(target);
  // Until it has the mode of the file it replaces, only its owner may open
  // the new file; a new file of its own gets the usual mode under umask.
  const mode_t mode = existing.IsOpen() ? 0600 : 0666;
  tempPath.clear();
  int fd = CreateUnnamed(folder, mode);
  if (fd < 0 && NoUnnamedFiles(errno)) fd = CreateNamed(folder, mode, tempPath);
  if (fd < 0 && existing.IsOpen() && FolderRefusesNewFiles(errno)) return TFile();
  if (fd < 0) RaiseLastError();
  TFile file(fd);
  struct stat info;
  if (existing.IsOpen() && (fstat(Descriptor(existing), &info) != 0 || !MatchPermissions(fd, info))) {
    file = TFile();
    RemoveQuietly(tempPath);
  }
  return file;
}

bool RenameOver(TFile& file, std::string& tempPath, const std::string& to, bool replacing) {
  // A sticky folder refuses to rename over another's file, and a file
  // mounted on its own cannot be renamed over at all; a folder may also
  // refuse the new name.
  const auto servedInPlace = [replacing](int error) {
    return replacing && (FolderRefusesNewFiles(error) || error == EXDEV || error == EBUSY);
  };
  if (tempPath.empty() && !NameBeside(file, FolderOf(to), tempPath)) {
    if (servedInPlace(errno)) return false;
    RaiseLastError();
  }
  if (rename(tempPath.c_str(), to.c_str()) != 0) {
    if (servedInPlace(errno)) return false;
    RaiseLastError();
  }
  CloseFile(file);
  SyncFolder(FolderOf(to));
  return true;
}

void WriteInPlace(TFile& file, const void* data, size_t size) {
  RefuseBeyondSizeLimit(size);
  BlockWrite(file, data, size);
  if (ftruncate(Descriptor(file), static_cast<off_t>(size)) != 0) RaiseLastError();
  FlushFile(file);
  CloseFile(file);
}

void RemoveQuietly(const std::string& path) {
  if (!path.empty()) unlink(path.c_str());
}

}  // namespace fileio_detail
