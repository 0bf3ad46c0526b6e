// The file routines' part on POSIX systems (FileIO_os.h), over open/read/
// write/fsync/linkat/rename. The new file of a replacement is made unnamed
// (O_TMPFILE) and linked into its folder only once it is written and closed,
// where the system allows; elsewhere it has a random name from the start.
// A write past the process's file-size limit must fail with EFBIG rather
// than end the program, so every save ignores SIGXFSZ.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <vector>

#include "platform/fileio/FileIO.h"
#include "platform/fileio/FileIO_os.h"

namespace fileio_os {

bool NotStored(int osError) {
  return osError == ENOTSUP || osError == EOPNOTSUPP;
}

namespace {

int Descriptor(Handle file) {
  return static_cast<int>(file);
}

std::string FolderName(const std::string& folder) {
  return folder.empty() ? "." : folder;
}

std::string SelfPath(Handle file) {
  return "/proc/self/fd/" + std::to_string(Descriptor(file));
}

int OpenRetrying(const std::string& path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// A folder, FIFO, device node or socket cannot hold a position, and is
// refused as access denied, as Windows refuses a folder.
int RefuseUnlessRegular(const struct stat& info) {
  return S_ISREG(info.st_mode) ? 0 : EACCES;
}

// Opens path for access only when it is a regular file. Anything else is
// refused before it is opened (so a device never sees an open) and again
// after (in case the path changed in between); O_NONBLOCK keeps that open
// from waiting on a FIFO.
int OpenRegularFile(const std::string& path, int accessFlags, Handle& file) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return errno;
  if (const int refused = RefuseUnlessRegular(info)) return refused;
  const int fd = OpenRetrying(path, accessFlags | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return errno;
  int error = 0;
  if (fstat(fd, &info) != 0) error = errno;
  if (error == 0) error = RefuseUnlessRegular(info);
  if (error == 0 && fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) error = errno;
  if (error != 0) {
    close(fd);
    return error;
  }
  file = fd;
  return 0;
}

// Until it has the mode of the file it replaces, only its owner may open
// the new file; a new file of its own gets the usual mode under umask.
mode_t CreationMode(Handle existing) {
  return existing != NoHandle ? 0600 : 0666;
}

// The names of a file's extended attributes (ACLs among them); false with
// errno when they cannot be listed.
bool AttributeNames(int fd, std::vector<std::string>& names) {
  names.clear();
  for (int attempt = 0; attempt < 10; ++attempt) {
    const ssize_t size = flistxattr(fd, nullptr, 0);
    if (size < 0) return NotStored(errno);  // a file system without them
    std::string list(static_cast<size_t>(size), '\0');
    const ssize_t got = flistxattr(fd, list.data(), list.size());
    if (got < 0 && errno == ERANGE) continue;  // they changed in between
    if (got < 0) return false;
    for (size_t start = 0; start < static_cast<size_t>(got); start = list.find('\0', start) + 1)
      names.push_back(list.c_str() + start);
    return true;
  }
  return false;
}

// The value of the attribute name of fd; false with errno when it has none
// or it cannot be read.
bool AttributeValue(int fd, const std::string& name, std::string& value) {
  const ssize_t size = fgetxattr(fd, name.c_str(), nullptr, 0);
  if (size < 0) return false;
  value.assign(static_cast<size_t>(size), '\0');
  const ssize_t got = fgetxattr(fd, name.c_str(), value.data(), value.size());
  if (got < 0) return false;
  value.resize(static_cast<size_t>(got));
  return true;
}

// Gives to the attribute name of from, unless it has the same already; an
// attribute that the file system does not store is done without.
int CopyAttribute(int to, int from, const std::string& name) {
  std::string value, present;
  if (!AttributeValue(from, name, value)) return errno;
  if (AttributeValue(to, name, present) && present == value) return 0;
  if (fsetxattr(to, name.c_str(), value.data(), value.size(), 0) == 0) return 0;
  return NotStored(errno) ? 0 : errno;
}

int RemoveAttribute(int fd, const std::string& name) {
  return fremovexattr(fd, name.c_str()) == 0 || NotStored(errno) ? 0 : errno;
}

int StatBoth(Handle file, Handle existing, struct stat& info, struct stat& old) {
  return fstat(Descriptor(file), &info) == 0 && fstat(Descriptor(existing), &old) == 0 ? 0 : errno;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// --- Errors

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
    case EROFS:
    case EISDIR: return ioAccessDenied;  // a folder where the file was, as on Windows
    case ENOSPC:
    case EDQUOT: return ioDiskFull;
    default: return 0;
  }
}

bool SpeaksOfAPath(int osError) {
  return osError == ENAMETOOLONG || osError == ENOTDIR || osError == EINVAL || osError == EILSEQ;
}

bool NameTaken(int osError) {
  return osError == EEXIST;
}

bool NameTooLong(int osError) {
  return osError == ENAMETOOLONG;
}

bool FolderRefusesNewFiles(int osError) {
  return osError == EACCES || osError == EPERM || osError == EROFS || osError == ENAMETOOLONG;
}

bool NotPermitted(int osError) {
  return osError == EPERM || osError == EACCES;
}

bool NoUnnamedFiles(int osError) {
  return osError == EOPNOTSUPP || osError == EISDIR || osError == EINVAL;
}

// A sticky folder refuses to rename over another's file, and a file mounted
// on its own cannot be renamed over at all.
bool RenameServedInPlace(int osError) {
  return FolderRefusesNewFiles(osError) || osError == EXDEV || osError == EBUSY;
}

// --- Names

const char* const FolderSeparators = "/";
const char* const TemporaryPrefix = ".save-";

int LinkContents(const std::string& path, const std::string& folder, std::string& contents) {
  contents.clear();
  struct stat link, parent;
  if (lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return 0;
  // The system's rule for shared sticky folders such as /tmp: a link there
  // is followed only when it is the follower's own or the folder owner's.
  if (stat(FolderName(folder).c_str(), &parent) != 0) return errno;
  const bool shared = (parent.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
  if (shared && link.st_uid != geteuid() && link.st_uid != parent.st_uid) return EACCES;
  std::vector<char> buffer(PATH_MAX + 1);
  const ssize_t size = readlink(path.c_str(), buffer.data(), buffer.size());
  if (size < 0) return errno;
  if (static_cast<size_t>(size) >= buffer.size()) return ENAMETOOLONG;
  contents.assign(buffer.data(), static_cast<size_t>(size));
  return 0;
}

// --- Files

int OpenForReading(const std::string& path, Handle& file) {
  return OpenRegularFile(path, O_RDONLY, file);
}

int OpenExistingForWriting(const std::string& path, Handle& file) {
  signal(SIGXFSZ, SIG_IGN);
  // Opening for writing without O_TRUNC changes nothing, and it asks the
  // system itself: permission bits, immutable flags and read-only mounts
  // alike, also for root, whom access() would always let write.
  const int error = OpenRegularFile(path, O_WRONLY, file);
  return error == ENOENT ? 0 : error;
}

int ReadSome(Handle file, void* buffer, size_t count, size_t& done) {
  ssize_t got;
  do {
    got = read(Descriptor(file), buffer, count);
  } while (got < 0 && errno == EINTR);
  done = got > 0 ? static_cast<size_t>(got) : 0;
  return got < 0 ? errno : 0;
}

int WriteSome(Handle file, const void* buffer, size_t count, size_t& done) {
  ssize_t put;
  do {
    put = write(Descriptor(file), buffer, count);
  } while (put < 0 && errno == EINTR);
  done = put > 0 ? static_cast<size_t>(put) : 0;
  return put < 0 ? errno : 0;
}

int Flush(Handle file) {
  return fsync(Descriptor(file)) == 0 ? 0 : errno;
}

int Close(Handle file) {
  // The descriptor is gone after close() whatever it returns, EINTR too.
  return close(Descriptor(file)) == 0 || errno == EINTR ? 0 : errno;
}

void CloseQuietly(Handle file) {
  close(Descriptor(file));
}

// A write that would pass the file-size limit is refused before the file is
// touched: in place, a partial write would damage it.
int RefuseBeyondSizeLimit(size_t size) {
  rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 0;
  return size > limit.rlim_cur ? EFBIG : 0;
}

int CutToSize(Handle file, size_t size) {
  return ftruncate(Descriptor(file), static_cast<off_t>(size)) == 0 ? 0 : errno;
}

int Remove(const std::string& path) {
  return unlink(path.c_str()) == 0 ? 0 : errno;
}

// --- Replacing a file whole

bool KeepsIdentityWhenReplaced(Handle existing) {
  struct stat info;
  if (fstat(Descriptor(existing), &info) != 0) return false;
  return info.st_nlink == 1 && info.st_uid == geteuid() &&
         (info.st_mode & (S_ISUID | S_ISGID)) == 0;
}

// The unnamed file is named later through /proc, so it is made only where
// /proc is there.
int CreateUnnamed(const std::string& folder, Handle existing, Handle& file) {
  if (access("/proc/self/fd", X_OK) != 0) return EOPNOTSUPP;
  const int fd = OpenRetrying(FolderName(folder), O_WRONLY | O_TMPFILE, CreationMode(existing));
  if (fd < 0) return errno;
  file = fd;
  return 0;
}

int CreateExclusive(const std::string& path, Handle existing, Handle& file) {
  const int fd =
      OpenRetrying(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, CreationMode(existing));
  if (fd < 0) return errno;
  file = fd;
  return 0;
}

int MatchGroup(Handle file, Handle existing) {
  struct stat info, old;
  if (const int error = StatBoth(file, existing, info, old)) return error;
  if (info.st_gid == old.st_gid) return 0;
  return fchown(Descriptor(file), static_cast<uid_t>(-1), old.st_gid) == 0 ? 0 : errno;
}

// Gives the new file exactly the extended attributes of the old one: those
// it took from its folder (a default ACL) and the old one lacks go.
int MatchAttributes(Handle file, Handle existing) {
  const int to = Descriptor(file), from = Descriptor(existing);
  std::vector<std::string> wanted, present;
  if (!AttributeNames(from, wanted) || !AttributeNames(to, present)) return errno;
  for (const std::string& name : present)
    if (!Contains(wanted, name))
      if (const int error = RemoveAttribute(to, name)) return error;
  for (const std::string& name : wanted)
    if (const int error = CopyAttribute(to, from, name)) return error;
  return 0;
}

int MatchMode(Handle file, Handle existing) {
  struct stat info, old;
  if (const int error = StatBoth(file, existing, info, old)) return error;
  if ((info.st_mode & 07777) == (old.st_mode & 07777)) return 0;
  return fchmod(Descriptor(file), old.st_mode & 07777) == 0 ? 0 : errno;
}

int HoldUnnamed(Handle file, Handle& hold) {
  const int fd = OpenRetrying(SelfPath(file), O_PATH);
  if (fd < 0) return errno;
  hold = fd;
  return 0;
}

// The name exists from the link to the rename, and a kill in between leaves
// it: the link is made from the descriptor itself, the shortest way, where
// the system lets the file's opener do so, and otherwise through /proc.
int NameHeld(Handle hold, const std::string& path) {
  if (linkat(Descriptor(hold), "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
  if (errno != ENOENT) return errno;
  return linkat(AT_FDCWD, SelfPath(hold).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0
             ? 0
             : errno;
}

int RenameOver(const std::string& from, const std::string& to, const std::string& folder, bool) {
  if (rename(from.c_str(), to.c_str()) != 0) return errno;
  // Durability of the rename is best effort.
  const int fd = OpenRetrying(FolderName(folder), O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
  return 0;
}

}  // namespace fileio_os
