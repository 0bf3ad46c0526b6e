// The position file and the file routines under it, on real files in a
// temporary folder: every failure leaves the position and the file alone,
// and every path closes what it opened.
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "panel/PositionFile.h"
#include "platform/fileio/FileIO.h"
#include "tests/support/FolderListing.h"
#include "tests/support/TestPositions.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uid_t NobodyId = 65534;

int OpenDescriptorCount() {
  DIR* folder = opendir("/proc/self/fd");
  int count = 0;
  while (readdir(folder) != nullptr) ++count;
  closedir(folder);
  return count;
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes BytesOf(const TStickerState& stickers) {
  return Bytes(stickers.begin(), stickers.end());
}

// The code of the EInOutError that action raises, or 0 when it succeeds.
int IOErrorCodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EInOutError& error) {
    return error.ErrorCode;
  }
  return 0;
}

// Runs action in a child process as the unprivileged user "nobody" and
// returns its result, or -1 when the child could not drop to that user.
int RunUnprivileged(const std::function<int()>& action) {
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(NobodyId) != 0 || setuid(NobodyId) != 0) _exit(255);
    _exit(action());
  }
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

bool SetImmutable(const std::string& path, bool immutable) {
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return done;
}

class PositionFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/voz-position-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    Folder = pattern;
    chmod(Folder.c_str(), 0777);  // so that "nobody" can work in it too
    DescriptorsAtStart = OpenDescriptorCount();
  }

  void TearDown() override {
    EXPECT_EQ(OpenDescriptorCount(), DescriptorsAtStart) << "a file was left open";
    for (const std::string& path : Immutable) SetImmutable(path, false);
    for (const std::string& mount : Mounts) umount2(mount.c_str(), MNT_DETACH);
    const std::string remove = "rm -rf '" + Folder + "'";
    EXPECT_EQ(std::system(remove.c_str()), 0);
  }

  std::string PathOf(const std::string& name) const { return Folder + "/" + name; }

  std::string Folder;
  int DescriptorsAtStart = 0;
  std::vector<std::string> Immutable;
  std::vector<std::string> Mounts;
  TStickerState Position = SolvedPosition();
};

TEST_F(PositionFileTest, SaveThenLoadRestoresThePositionExactly) {
  const std::string path = PathOf("position.zto");
  SavePosition(path, OtherPosition());
  EXPECT_EQ(ReadBytes(path), BytesOf(OtherPosition()));
  LoadPosition(path, Position);
  EXPECT_EQ(Position, OtherPosition());
  EXPECT_EQ(FilesIn(Folder), std::vector<std::string>{"position.zto"}) << "a stray file";
}

TEST_F(PositionFileTest, SavingReplacesAnExistingFileWithoutAQuestion) {
  const std::string path = PathOf("position.zto");
  WriteBytes(path, Bytes(300, 9));
  chmod(path.c_str(), 0640);
  SavePosition(path, OtherPosition());
  EXPECT_EQ(ReadBytes(path), BytesOf(OtherPosition()));
  struct stat info;
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
}

TEST_F(PositionFileTest, SavingThroughALinkReplacesTheLinkedFile) {
  const std::string path = PathOf("real.zto"), link = PathOf("link.zto");
  WriteBytes(path, BytesOf(SolvedPosition()));
  ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
  SavePosition(link, OtherPosition());
  struct stat info;
  ASSERT_EQ(lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(ReadBytes(path), BytesOf(OtherPosition()));
}

TEST_F(PositionFileTest, ALongerFileLoadsItsFirst132Bytes) {
  Bytes bytes = BytesOf(OtherPosition());
  bytes.insert(bytes.end(), 68, 200);
  WriteBytes(PathOf("long.zto"), bytes);
  LoadPosition(PathOf("long.zto"), Position);
  EXPECT_EQ(Position, OtherPosition());
}

// Files that must not change the position, with the error each gives.
struct RejectedFile {
  const char* Name;
  Bytes Contents;
  int Code;  // 0: the invalid position file error
};

void PrintTo(const RejectedFile& file, std::ostream* out) {
  *out << file.Name;
}

class RejectedFileTest : public PositionFileTest,
                         public ::testing::WithParamInterface<RejectedFile> {};

TEST_P(RejectedFileTest, LeavesStickersUnchanged) {
  const RejectedFile& file = GetParam();
  const std::string path = PathOf("position.zto");
  WriteBytes(path, file.Contents);
  int code = -1;
  std::string message;
  try {
    LoadPosition(path, Position);
  } catch (const EInOutError& error) {
    code = error.ErrorCode;
    message = error.what();
  } catch (const EInvalidPositionFile& error) {
    code = 0;
    message = error.what();
  }
  EXPECT_EQ(code, file.Code);
  EXPECT_EQ(message, file.Code == 0 ? "Invalid position file." : "Read beyond end of file");
  EXPECT_EQ(Position, SolvedPosition());
  EXPECT_EQ(ReadBytes(path), file.Contents);
}

Bytes WithByte(size_t index, uint8_t value) {
  Bytes bytes = BytesOf(OtherPosition());
  bytes[index] = value;
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, RejectedFileTest,
    ::testing::Values(RejectedFile{"fifty_bytes", Bytes(50, 3), ioReadBeyondEnd},
                      RejectedFile{"empty", Bytes(), ioReadBeyondEnd},
                      RejectedFile{"one_short", Bytes(131, 3), ioReadBeyondEnd},
                      RejectedFile{"colour_zero", WithByte(0, 0), 0},
                      RejectedFile{"colour_thirteen", WithByte(131, 13), 0},
                      RejectedFile{"colour_255", WithByte(60, 255), 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PositionFileTest, MissingFilesAndBadNamesGiveTheirCodes) {
  const std::string longName(300, 'n');
  const std::string plainFile = PathOf("plain");
  WriteBytes(plainFile, Bytes(5, 1));
  const struct {
    std::string Path;
    int Code;
    const char* Message;
  } cases[] = {
      {PathOf("missing.zto"), ioFileNotFound, "File not found"},
      {PathOf(longName), ioInvalidFileName, "Invalid filename"},
      {plainFile + "/below-a-file.zto", ioInvalidFileName, "Invalid filename"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Path);
    EXPECT_EQ(IOErrorCodeOf([&] { LoadPosition(c.Path, Position); }), c.Code);
    EXPECT_EQ(IOErrorMessage(c.Code), c.Message);
    EXPECT_EQ(Position, SolvedPosition());
  }
  EXPECT_EQ(IOErrorCodeOf([&] { SavePosition(PathOf("no-folder/x.zto"), Position); }),
            ioFileNotFound);
}

TEST_F(PositionFileTest, AnImmutableFileLoadsAndRefusesASave) {
  const std::string path = PathOf("locked.zto");
  WriteBytes(path, BytesOf(OtherPosition()));
  if (!SetImmutable(path, true))
    GTEST_SKIP() << "cannot set the immutable flag here (chattr +i): " << strerror(errno);
  Immutable.push_back(path);
  LoadPosition(path, Position);
  EXPECT_EQ(Position, OtherPosition());
  EXPECT_EQ(IOErrorCodeOf([&] { SavePosition(path, SolvedPosition()); }), ioAccessDenied);
  EXPECT_EQ(ReadBytes(path), BytesOf(OtherPosition()));
  EXPECT_EQ(FilesIn(Folder), std::vector<std::string>{"locked.zto"});
}

// As an ordinary user the permission bits count, and a read-only file in a
// writable folder could be renamed over: the save must still refuse it.
TEST_F(PositionFileTest, AReadOnlyFileLoadsAndRefusesASaveForAnOrdinaryUser) {
  const std::string path = PathOf("readonly.zto");
  WriteBytes(path, BytesOf(OtherPosition()));
  chmod(path.c_str(), 0444);
  if (geteuid() != 0) {
    LoadPosition(path, Position);
    EXPECT_EQ(Position, OtherPosition());
    EXPECT_EQ(IOErrorCodeOf([&] { SavePosition(path, SolvedPosition()); }), ioAccessDenied);
  } else {
    const int loaded = RunUnprivileged([&] {
      TStickerState position = SolvedPosition();
      const int code = IOErrorCodeOf([&] { LoadPosition(path, position); });
      return code != 0 ? code : position == OtherPosition() ? 0 : 1;
    });
    if (loaded < 0) GTEST_SKIP() << "cannot run as the unprivileged user " << NobodyId;
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(RunUnprivileged([&] {
                return IOErrorCodeOf([&] { SavePosition(path, SolvedPosition()); });
              }),
              ioAccessDenied);
  }
  EXPECT_EQ(ReadBytes(path), BytesOf(OtherPosition()));
  EXPECT_EQ(FilesIn(Folder), std::vector<std::string>{"readonly.zto"});
}

TEST_F(PositionFileTest, AFolderThatCannotBeWrittenRefusesASave) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to hand the folder to another user";
  const std::string folder = PathOf("shut");
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string path = folder + "/position.zto";
  WriteBytes(path, BytesOf(OtherPosition()));
  chmod(path.c_str(), 0666);
  const int code = RunUnprivileged(
      [&] { return IOErrorCodeOf([&] { SavePosition(path, SolvedPosition()); }); });
  if (code < 0) GTEST_SKIP() << "cannot run as the unprivileged user " << NobodyId;
  EXPECT_EQ(code, ioAccessDenied);
  EXPECT_EQ(ReadBytes(path), BytesOf(OtherPosition()));
  EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"position.zto"});
}

TEST_F(PositionFileTest, AFullDiskGivesDiskFullAndKeepsTheOldFile) {
  const std::string disk = PathOf("disk");
  ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
  // One page of room: the old file fills it.
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=4k") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs for a full disk: " << strerror(errno);
  Mounts.push_back(disk);
  const std::string path = disk + "/position.zto";
  SavePosition(path, OtherPosition());
  ASSERT_EQ(ReadBytes(path), BytesOf(OtherPosition()));
  EXPECT_EQ(IOErrorCodeOf([&] { SavePosition(path, SolvedPosition()); }), ioDiskFull);
  EXPECT_EQ(IOErrorMessage(ioDiskFull), "Disk full");
  EXPECT_EQ(ReadBytes(path), BytesOf(OtherPosition()));
  EXPECT_EQ(FilesIn(disk), std::vector<std::string>{"position.zto"});
}

TEST(IOErrorTest, OperatingSystemErrorsMapToTheRuntimesCodes) {
  const struct {
    int OSError;
    int Code;
    const char* Message;
  } cases[] = {
      {ENOENT, 2, "File not found"},       {ENAMETOOLONG, 3, "Invalid filename"},
      {ENOTDIR, 3, "Invalid filename"},    {EMFILE, 4, "Too many open files"},
      {ENFILE, 4, "Too many open files"},  {EACCES, 5, "File access denied"},
      {EPERM, 5, "File access denied"},    {EROFS, 5, "File access denied"},
      {ENOSPC, 101, "Disk full"},          {EDQUOT, 101, "Disk full"},
      {EIO, EIO, "I/O error 5"},           {EISDIR, EISDIR, "I/O error 21"},
      {ENETUNREACH, 101, "I/O error 101"},
  };
  for (const auto& c : cases) {
    const EInOutError error = EInOutError::FromOS(c.OSError);
    EXPECT_EQ(error.ErrorCode, c.Code) << c.OSError;
    EXPECT_STREQ(error.what(), c.Message) << c.OSError;
  }
  EXPECT_STREQ(EInOutError(ioReadBeyondEnd).what(), "Read beyond end of file");
  EXPECT_STREQ(EInOutError(ioInvalidNumericInput).what(), "Invalid numeric input");
  EXPECT_STREQ(EInOutError(17).what(), "I/O error 17");
}

TEST_F(PositionFileTest, TooManyOpenFilesGivesItsCode) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own while the error is "
                  "raised; the mapping of EMFILE is checked on its own below";
#endif
  const std::string path = PathOf("position.zto");
  WriteBytes(path, BytesOf(OtherPosition()));
  rlimit limit;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  rlimit lowered = limit;
  lowered.rlim_cur = static_cast<rlim_t>(DescriptorsAtStart + 16);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &lowered), 0);
  std::vector<int> held;
  for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) held.push_back(fd);
  const int code = IOErrorCodeOf([&] { LoadPosition(path, Position); });
  for (int fd : held) close(fd);
  setrlimit(RLIMIT_NOFILE, &limit);
  EXPECT_EQ(code, ioTooManyOpenFiles);
  EXPECT_EQ(Position, SolvedPosition());
}

}  // namespace
