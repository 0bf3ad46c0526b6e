// The position file and the file routines under it, on real files in a
// temporary folder: every failure leaves the position and the file alone,
// and every path closes what it opened.
#include <dirent.h>
#include <sched.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>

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
#include "platform/fileio/FileIOFaults.h"
#include "tests/support/FolderListing.h"
#include "tests/support/TestPositions.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uid_t NobodyId = 65534;

int OpenDescriptorCount() {
  DIR* folder = opendir("/proc/self/fd");
  if (folder == nullptr) return -1;  // no /proc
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

// Runs action in a child process once prepare has made it ready, and
// returns its result, or -1 when prepare failed.
int RunInChild(const std::function<bool()>& prepare, const std::function<int()>& action) {
  const pid_t child = fork();
  if (child == 0) _exit(prepare() ? action() : 255);
  int status = 0;
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 255) return -1;
  return WEXITSTATUS(status);
}

// Runs action in a child process as the unprivileged user "nobody" and
// returns its result, or -1 when the child could not drop to that user.
int RunUnprivileged(const std::function<int()>& action) {
  return RunInChild([] { return setgid(NobodyId) == 0 && setuid(NobodyId) == 0; }, action);
}

// Runs action in a child process with mounts of its own, which go with it.
int RunInOwnMountNamespace(const std::function<int()>& action) {
  return RunInChild(
      [] {
        return unshare(CLONE_NEWNS) == 0 &&
               mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
      },
      action);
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

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// A folder below folder, its path length bytes long, made of long names.
std::string DeepFolder(const std::string& folder, size_t length) {
  std::string path = folder;
  while (length - path.size() > 1 + NAME_MAX) {
    path += "/" + std::string(200, 'd');
    mkdir(path.c_str(), 0777);
  }
  path += "/" + std::string(length - path.size() - 1, 'e');
  mkdir(path.c_str(), 0777);
  return path;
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
    SetImmutable(Folder + "/locked", false);  // a folder of the hostile table
    for (const std::string& mount : Mounts) umount2(mount.c_str(), MNT_DETACH);
    const std::string remove = "chmod -R u+rwx '" + Folder + "' && rm -rf '" + Folder + "'";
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

// Links as the chosen file: the link stays, its final target takes the
// position, created where it does not exist yet.
TEST_F(PositionFileTest, SavingThroughALinkKeepsTheLinkAndWritesItsTarget) {
  ASSERT_EQ(mkdir(PathOf("sub").c_str(), 0755), 0);
  const struct {
    const char* Name;
    std::string Link;          // what the link holds
    std::string Target;        // the file that must hold the position
    bool TargetExists;
  } cases[] = {
      {"resolving", PathOf("sub/real.zto"), PathOf("sub/real.zto"), true},
      {"relative", "sub/real.zto", PathOf("sub/real.zto"), true},
      {"dangling", PathOf("sub/new.zto"), PathOf("sub/new.zto"), false},
      {"dangling_relative", "sub/new.zto", PathOf("sub/new.zto"), false},
      {"to_a_dangling_link", "second.zto", PathOf("sub/new.zto"), false},
  };
  ASSERT_EQ(symlink("sub/new.zto", PathOf("second.zto").c_str()), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    unlink(PathOf("sub/real.zto").c_str());
    unlink(PathOf("sub/new.zto").c_str());
    if (c.TargetExists) WriteBytes(c.Target, Bytes(300, 9));
    const std::string link = PathOf("link.zto");
    unlink(link.c_str());
    ASSERT_EQ(symlink(c.Link.c_str(), link.c_str()), 0);
    SavePosition(link, OtherPosition());
    struct stat info;
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced";
    char held[PATH_MAX] = {};
    ASSERT_GT(readlink(link.c_str(), held, sizeof held - 1), 0);
    EXPECT_EQ(held, c.Link);
    EXPECT_EQ(ReadBytes(c.Target), BytesOf(OtherPosition()));
    EXPECT_EQ(FilesIn(Folder), (std::vector<std::string>{"link.zto", "second.zto", "sub"}));
    EXPECT_EQ(FilesIn(PathOf("sub")), std::vector<std::string>{c.Target.substr(c.Target.rfind('/') + 1)});
  }
}

// A link whose target's folder does not exist cannot be saved through, and
// another user's link in a shared sticky folder is not followed, as the
// system itself would not follow it.
TEST_F(PositionFileTest, ALinkThatCannotBeFollowedIsRefusedAndKept) {
  const std::string link = PathOf("link.zto");
  ASSERT_EQ(symlink(PathOf("no-folder/x.zto").c_str(), link.c_str()), 0);
  EXPECT_EQ(IOErrorCodeOf([&] { SavePosition(link, OtherPosition()); }), ioFileNotFound);
  EXPECT_EQ(FilesIn(Folder), std::vector<std::string>{"link.zto"});
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  const std::string shared = PathOf("shared");
  ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const std::string planted = shared + "/planted.zto";
  ASSERT_EQ(symlink(PathOf("victim.zto").c_str(), planted.c_str()), 0);
  ASSERT_EQ(lchown(planted.c_str(), NobodyId, NobodyId), 0);
  EXPECT_EQ(IOErrorCodeOf([&] { SavePosition(planted, OtherPosition()); }), ioAccessDenied);
  EXPECT_EQ(FilesIn(Folder), (std::vector<std::string>{"link.zto", "shared"}));
}

// In a shared sticky folder such as /tmp the system follows a link only
// where it is the follower's own or the folder owner's, and a save follows
// the same links: here as "nobody", in a folder of root's.
TEST_F(PositionFileTest, ALinkInAnothersSharedFolderIsFollowedAsTheSystemFollowsIt) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give links to other users";
  const std::string shared = PathOf("shared"), link = shared + "/link.zto";
  ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
  const std::string target = PathOf("target.zto");
  const struct {
    const char* Name;
    uid_t Owner;  // of the link
    bool Followed;
  } cases[] = {
      {"the saver's own", NobodyId, true},
      {"the folder owner's", 0, true},
      {"a third user's", NobodyId - 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    WriteBytes(target, BytesOf(SolvedPosition()));
    ASSERT_EQ(chown(target.c_str(), NobodyId, NobodyId), 0);
    unlink(link.c_str());
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(lchown(link.c_str(), c.Owner, c.Owner), 0);
    const int code =
        RunUnprivileged([&] { return IOErrorCodeOf([&] { SavePosition(link, OtherPosition()); }); });
    ASSERT_NE(code, -1) << "cannot run as the unprivileged user " << NobodyId;
    EXPECT_EQ(code, c.Followed ? 0 : ioAccessDenied);
    EXPECT_EQ(ReadBytes(target), BytesOf(c.Followed ? OtherPosition() : SolvedPosition()));
    struct stat info;
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link was replaced";
    EXPECT_EQ(FilesIn(Folder), (std::vector<std::string>{"shared", "target.zto"}));
  }
}

// A new file gets the usual permissions: everything the umask allows.
TEST_F(PositionFileTest, ANewFileGetsTheModeTheUmaskAllows) {
  for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{002}}) {
    SCOPED_TRACE(mask);
    const std::string path = PathOf("new.zto");
    unlink(path.c_str());
    const mode_t before = umask(mask);
    SavePosition(path, OtherPosition());
    umask(before);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0666 & ~mask);
    EXPECT_EQ(ReadBytes(path), BytesOf(OtherPosition()));
  }
}

// A new file whose folder is so deep that no temporary name fits beside it
// is created itself, under its own name and nothing else, whether the
// system has unnamed files or not. The temporary name (".save-", 16 digits,
// ".tmp") is 21 bytes longer than "x.zto": at 4,074 bytes it still fits
// within PATH_MAX, at 4,075 no longer.
TEST_F(PositionFileTest, ANewFileAtTheLongestPathsIsSaved) {
  for (const bool unnamed : {true, false}) {
    for (const size_t length : {size_t{4074}, size_t{4075}, size_t{4080}, size_t{PATH_MAX - 10},
                                size_t{PATH_MAX - 1}}) {
      SCOPED_TRACE(std::to_string(length) + (unnamed ? " bytes" : " bytes, no unnamed files"));
      const std::string path = DeepFolder(Folder, length - 6) + "/x.zto";
      ASSERT_EQ(path.size(), length);
      unlink(path.c_str());
      if (!unnamed) InjectSaveFault(TSaveStep::MakeUnnamed, EOPNOTSUPP);
      const int code = IOErrorCodeOf([&] { SavePosition(path, OtherPosition()); });
      InjectSaveFault(TSaveStep::None);
      EXPECT_EQ(code, 0);
      EXPECT_EQ(ReadBytes(path), BytesOf(OtherPosition()));
      const std::string folder = path.substr(0, path.rfind('/'));
      EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"x.zto"});
      struct stat info;
      ASSERT_EQ(stat(path.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 0777, 0666 & ~CurrentUmask());
    }
  }
}

// A save that fails at any step of writing the new file, its close and its
// rename included, reports the failure and leaves the old file as it was,
// with nothing beside it; a new file is not created.
TEST_F(PositionFileTest, AFailedStepOfASaveLeavesTheOldFileUntouched) {
  const std::string path = PathOf("position.zto");
  const Bytes old(300, 9);
  for (const TSaveStep step :
       {TSaveStep::Write, TSaveStep::Flush, TSaveStep::Close, TSaveStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    WriteBytes(path, old);
    struct stat before, after;
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    InjectSaveFault(step, EIO);
    std::string message;
    try {
      SavePosition(path, OtherPosition());
    } catch (const EInOutError& error) {
      message = error.what();
    }
    EXPECT_EQ(IOErrorCodeOf([&] { SavePosition(PathOf("new.zto"), OtherPosition()); }), EIO);
    InjectSaveFault(TSaveStep::None);
    EXPECT_EQ(message, "I/O error 5");
    EXPECT_EQ(ReadBytes(path), old);
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(FilesIn(Folder), std::vector<std::string>{"position.zto"});
  }
  SavePosition(path, OtherPosition());
  EXPECT_EQ(ReadBytes(path), BytesOf(OtherPosition())) << "the fault stayed";
}

// The extended attributes of a file (its ACL among them), name=value, sorted.
std::vector<std::string> AttributesOf(const std::string& path) {
  std::vector<std::string> attributes;
  std::string names(65536, '\0');
  const ssize_t size = listxattr(path.c_str(), names.data(), names.size());
  for (size_t start = 0; size > 0 && start < static_cast<size_t>(size);
       start = names.find('\0', start) + 1) {
    const std::string name = names.c_str() + start;
    std::string value(65536, '\0');
    const ssize_t got = getxattr(path.c_str(), name.c_str(), value.data(), value.size());
    attributes.push_back(name + "=" + value.substr(0, got > 0 ? static_cast<size_t>(got) : 0));
  }
  std::sort(attributes.begin(), attributes.end());
  return attributes;
}

// How a save ended for the file it was given.
enum class TEnding { Untouched, InPlace, Whole };

struct TSaveFault {
  TSaveStep Step;
  int Error;
};

// What a file was before a save, to tell how the save ended.
struct TBefore {
  struct stat Info;
  Bytes Contents;
};

TBefore Before(const std::string& path) {
  TBefore before{};
  stat(path.c_str(), &before.Info);
  before.Contents = ReadBytes(path);
  return before;
}

// Saves the other position onto path with the faults injected, as the system
// has unnamed files or not, and returns the error code (0 for none).
int SaveWithFaults(const std::string& path, bool unnamed, std::initializer_list<TSaveFault> faults) {
  if (!unnamed) InjectSaveFault(TSaveStep::MakeUnnamed, EOPNOTSUPP);
  for (const TSaveFault& fault : faults) InjectSaveFault(fault.Step, fault.Error);
  const int code = IOErrorCodeOf([&] { SavePosition(path, OtherPosition()); });
  InjectSaveFault(TSaveStep::None);
  return code;
}

void ExpectEnding(const std::string& path, const TBefore& before, TEnding ending) {
  struct stat after;
  ASSERT_EQ(stat(path.c_str(), &after), 0);
  const Bytes contents = ReadBytes(path);
  switch (ending) {
    case TEnding::Untouched:
      EXPECT_EQ(after.st_ino, before.Info.st_ino) << "replaced";
      EXPECT_EQ(contents, before.Contents) << "the old file changed";
      break;
    case TEnding::InPlace:
      EXPECT_EQ(after.st_ino, before.Info.st_ino) << "replaced, not written in place";
      EXPECT_EQ(contents, BytesOf(OtherPosition()));
      break;
    case TEnding::Whole:
      EXPECT_NE(after.st_ino, before.Info.st_ino) << "written in place, not replaced";
      EXPECT_EQ(contents, BytesOf(OtherPosition()));
      break;
  }
}

// How a save that failed at step with EIO (or had no fault: TSaveStep::None)
// may end: it succeeded and replaced the file whole, or it reported the
// failure and left the file as it was. Without a fault it must succeed.
void ExpectWholeOrUntouched(const std::string& path, const TBefore& before, TSaveStep step,
                            int code) {
  if (step == TSaveStep::None) {
    EXPECT_EQ(code, 0);
  }
  if (code == 0) {
    ExpectEnding(path, before, TEnding::Whole);
  } else {
    EXPECT_EQ(code, EIO);
    ExpectEnding(path, before, TEnding::Untouched);
  }
}

// A file whose group is not the saver's own, with an extended attribute and
// a mode that a new file does not start with: a save that replaces it must
// set all three.
std::string MatchedFileAt(const std::string& path) {
  WriteBytes(path, Bytes(300, 9));
  chmod(path.c_str(), 0640);
  if (chown(path.c_str(), static_cast<uid_t>(-1), NobodyId) != 0) return "chown: " + std::string(strerror(errno));
  if (setxattr(path.c_str(), "user.origin", "test", 4, 0) != 0) return "setxattr: " + std::string(strerror(errno));
  return "";
}

// A failure of a call that gives the new file what the old one carries: what
// the file system does not store (a mode where chmod is refused, attributes
// where it has none) the new file does without, and it still replaces the
// old one whole; what this user may not set (a group, an attribute) leaves
// the old file to be written in place; any other error fails the save and
// leaves the old file as it was. A rename onto what has become a folder is
// refused as a folder chosen as the file is.
TEST_F(PositionFileTest, WhatTheNewFileCannotTakeDecidesHowTheFileIsSaved) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the file another group";
  const std::string path = PathOf("position.zto");
  const struct {
    TSaveFault Fault;
    TEnding Ending;
    int Code;
  } cases[] = {
      {{TSaveStep::None, 0}, TEnding::Whole, 0},
      {{TSaveStep::Group, EPERM}, TEnding::InPlace, 0},
      {{TSaveStep::Group, EIO}, TEnding::Untouched, EIO},
      {{TSaveStep::Attributes, EPERM}, TEnding::InPlace, 0},
      {{TSaveStep::Attributes, ENOTSUP}, TEnding::Whole, 0},
      {{TSaveStep::Attributes, EIO}, TEnding::Untouched, EIO},
      {{TSaveStep::Mode, EPERM}, TEnding::Whole, 0},
      {{TSaveStep::Mode, ENOTSUP}, TEnding::Whole, 0},
      {{TSaveStep::Mode, EIO}, TEnding::Untouched, EIO},
      {{TSaveStep::MakeUnnamed, EIO}, TEnding::Untouched, EIO},
      {{TSaveStep::Rename, EISDIR}, TEnding::Untouched, ioAccessDenied},
  };
  for (const bool unnamed : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(static_cast<int>(c.Fault.Step)) + " failing with " +
                   std::to_string(c.Fault.Error) + (unnamed ? "" : ", no unnamed files"));
      ASSERT_EQ(MatchedFileAt(path), "");
      const TBefore before = Before(path);
      EXPECT_EQ(SaveWithFaults(path, unnamed, {c.Fault}), c.Code);
      ExpectEnding(path, before, c.Ending);
      EXPECT_EQ(FilesIn(Folder), std::vector<std::string>{"position.zto"});
      if (c.Fault.Step != TSaveStep::None) continue;
      struct stat after;
      ASSERT_EQ(stat(path.c_str(), &after), 0);
      EXPECT_EQ(after.st_gid, NobodyId) << "the group was not kept";
      EXPECT_EQ(after.st_mode & 07777, 0640u) << "the mode was not kept";
      EXPECT_EQ(AttributesOf(path), std::vector<std::string>{"user.origin=test"});
    }
  }
}

// On a file system that refuses chmod every save still replaces the file
// whole: a failure at any other step leaves the old file as it was, never
// half written in place.
TEST_F(PositionFileTest, AFileSystemThatRefusesChmodStillHasFilesReplacedWhole) {
  const std::string path = PathOf("position.zto");
  for (const bool unnamed : {true, false}) {
    for (const TSaveStep step :
         {TSaveStep::None, TSaveStep::Write, TSaveStep::Flush, TSaveStep::Close,
          TSaveStep::Rename, TSaveStep::Group, TSaveStep::Attributes, TSaveStep::Truncate,
          TSaveStep::Remove}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(step)) + (unnamed ? "" : ", no unnamed files"));
      WriteBytes(path, Bytes(300, 9));
      chmod(path.c_str(), 0644);
      const TBefore before = Before(path);
      const int code = SaveWithFaults(path, unnamed, {{TSaveStep::Mode, EPERM}, {step, EIO}});
      ExpectWholeOrUntouched(path, before, step, code);
      EXPECT_EQ(FilesIn(Folder), std::vector<std::string>{"position.zto"});
    }
  }
}

// A new file that is not used after all (the old one is written in place
// instead) is removed, and a save whose removal fails reports that failure
// before it writes anything.
TEST_F(PositionFileTest, ANewFileThatIsNotUsedIsRemovedOrTheSaveFails) {
  const std::string path = PathOf("position.zto");
  for (const TSaveFault fault :
       {TSaveFault{TSaveStep::Group, EPERM}, TSaveFault{TSaveStep::Attributes, EPERM},
        TSaveFault{TSaveStep::Rename, EBUSY}}) {
    for (const bool removalFails : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(fault.Step)) +
                   (removalFails ? ", the removal failing" : ""));
      WriteBytes(path, Bytes(300, 9));
      const TBefore before = Before(path);
      const int code = SaveWithFaults(
          path, false, {fault, {TSaveStep::Remove, removalFails ? EIO : 0}});
      EXPECT_EQ(code, removalFails ? EIO : 0);
      ExpectEnding(path, before, removalFails ? TEnding::Untouched : TEnding::InPlace);
      const std::vector<std::string> names = FilesIn(Folder);
      EXPECT_EQ(names.size(), removalFails ? 2u : 1u) << "the new file was not removed";
      for (const std::string& name : names)
        if (name != "position.zto") unlink(PathOf(name).c_str());
    }
  }
}

// A name of NAME_MAX bytes is saved, under that name alone, and saved onto
// again by a new file beside it; one byte more is an invalid name, and
// nothing is made.
TEST_F(PositionFileTest, TheLongestNameIsSavedAndALongerOneRefused) {
  for (const bool unnamed : {true, false}) {
    for (const size_t length : {size_t{NAME_MAX}, size_t{NAME_MAX + 1}}) {
      SCOPED_TRACE(std::to_string(length) + (unnamed ? " bytes" : " bytes, no unnamed files"));
      const std::string name = std::string(length - 4, 'n') + ".zto", path = PathOf(name);
      const bool fits = length <= NAME_MAX;
      EXPECT_EQ(SaveWithFaults(path, unnamed, {}), fits ? 0 : ioInvalidFileName);
      EXPECT_EQ(FilesIn(Folder), fits ? std::vector<std::string>{name} : std::vector<std::string>{});
      if (!fits) continue;
      const TBefore before = Before(path);
      EXPECT_EQ(SaveWithFaults(path, unnamed, {}), 0);
      ExpectEnding(path, before, TEnding::Whole);
      EXPECT_EQ(FilesIn(Folder), std::vector<std::string>{name});
      unlink(path.c_str());
    }
  }
}

// A file mounted over another (a bind mount, as containers are given files)
// cannot be renamed over: the save writes the mounted file in place, and
// the file below it stays as it was.
TEST_F(PositionFileTest, AFileMountedOverAnotherIsWrittenInPlace) {
  const std::string mounted = PathOf("mounted.zto"), below = PathOf("position.zto");
  WriteBytes(mounted, Bytes(300, 9));
  WriteBytes(below, Bytes(300, 7));
  const TBefore before = Before(mounted);
  const int code = RunInOwnMountNamespace([&] {
    if (mount(mounted.c_str(), below.c_str(), nullptr, MS_BIND, nullptr) != 0) return 254;
    return IOErrorCodeOf([&] { SavePosition(below, OtherPosition()); });
  });
  if (code == -1 || code == 254) GTEST_SKIP() << "cannot bind-mount a file in a namespace here";
  EXPECT_EQ(code, 0);
  ExpectEnding(mounted, before, TEnding::InPlace);
  EXPECT_EQ(ReadBytes(below), Bytes(300, 7));
  EXPECT_EQ(FilesIn(Folder), (std::vector<std::string>{"mounted.zto", "position.zto"}));
}

// A real file system that refuses chmod and chown and has no extended
// attributes (a FUSE one over a folder of the test's), as vfat and many
// FUSE file systems are: a save there replaces the file whole, and a
// failure at any step leaves it as it was. The folder below shows what the
// file system did.
class ChmodRefusingFileSystemTest : public PositionFileTest {
 protected:
  void SetUp() override {
    PositionFileTest::SetUp();
    Below = PathOf("below");
    Mounted = PathOf("mounted");
    ASSERT_EQ(mkdir(Below.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(Mounted.c_str(), 0755), 0);
    Server = fork();
    if (Server == 0) {
      execl("/usr/bin/python3", "python3", VOZ_CHMOD_REFUSING_FS, Below.c_str(), Mounted.c_str(),
            nullptr);
      _exit(127);
    }
    ASSERT_TRUE(MountedInTime()) << "the FUSE file system did not come (python3-fusepy, /dev/fuse)";
  }

  void TearDown() override {
    if (Server > 0) {
      umount2(Mounted.c_str(), MNT_DETACH);
      waitpid(Server, nullptr, 0);
    }
    PositionFileTest::TearDown();
  }

  // Waits for the mount while its server runs, for at most 30 seconds.
  bool MountedInTime() const {
    constexpr long FuseMagic = 0x65735546;
    for (int look = 0; look < 3000; ++look) {
      struct statfs info;
      if (statfs(Mounted.c_str(), &info) == 0 && info.f_type == FuseMagic) return true;
      if (waitpid(Server, nullptr, WNOHANG) != 0) return false;
      usleep(10000);
    }
    return false;
  }

  std::string Below, Mounted;
  pid_t Server = -1;
};

TEST_F(ChmodRefusingFileSystemTest, SavesReplaceTheFileWhole) {
  const std::string path = Mounted + "/position.zto", below = Below + "/position.zto";
  for (const TSaveStep step : {TSaveStep::None, TSaveStep::Write, TSaveStep::Flush,
                               TSaveStep::Close, TSaveStep::Rename, TSaveStep::Truncate}) {
    SCOPED_TRACE(static_cast<int>(step));
    WriteBytes(below, Bytes(300, 9));
    ASSERT_EQ(chmod(below.c_str(), 0644), 0);
    const TBefore before = Before(below);
    ExpectWholeOrUntouched(below, before, step, SaveWithFaults(path, true, {{step, EIO}}));
    EXPECT_EQ(FilesIn(Below), std::vector<std::string>{"position.zto"});
  }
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

// Paths that an attacker of the program, or bad luck, can hand to the panel.
// Each is loaded and then saved in a child process (as "nobody" where the
// case is about another user, under a file-size limit where it is about
// that), which an alarm ends should it wait on something. A load must give
// its error or the file's position and change nothing on disk; a save must
// refuse and leave everything as it was, or write the file keeping what it
// is (the same inode, owner, group, mode and links), or replace it whole.
// No file may be left behind and no descriptor left open.
enum class SaveOutcome { Refused, WrittenInPlace, Replaced, NotTried };

struct HostilePath {
  const char* Name;
  // Makes the path below folder; "" when this system cannot (why in skip).
  std::string (*Make)(const std::string& folder, std::string& skip);
  bool NeedsRoot;
  bool AsNobody;  // load and save as another user than the folder's owner
  const char* LoadMessage;  // "": the load succeeds
  const char* SaveMessage;  // "": the save succeeds
  SaveOutcome Save;
  rlim_t SizeLimit = RLIM_INFINITY;
  bool WithoutProc = false;  // /proc is taken away, as in some containers
};

void PrintTo(const HostilePath& path, std::ostream* out) {
  *out << path.Name;
}

// What a path holds, to compare before and after.
struct TSnapshot {
  bool Exists = false;
  bool IsLink = false;
  struct stat Info {};
  Bytes Contents;
  std::vector<std::string> Attributes;
  std::vector<std::string> Names;  // the names in the path's folder
};

TSnapshot SnapshotOf(const std::string& path) {
  TSnapshot shot;
  struct stat own;
  shot.IsLink = lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
  shot.Exists = stat(path.c_str(), &shot.Info) == 0 || lstat(path.c_str(), &shot.Info) == 0;
  // A file of /proc that gives an error when read is empty to stat.
  if (shot.Exists && S_ISREG(shot.Info.st_mode) && shot.Info.st_size > 0) {
    shot.Contents = ReadBytes(path);
    shot.Attributes = AttributesOf(path);
  }
  shot.Names = FilesIn(path.substr(0, path.find_last_of('/')));
  return shot;
}

void ExpectSameFile(const TSnapshot& before, const TSnapshot& after) {
  ASSERT_EQ(after.Exists, before.Exists);
  if (!before.Exists) return;
  EXPECT_EQ(after.Info.st_dev, before.Info.st_dev);
  EXPECT_EQ(after.Info.st_ino, before.Info.st_ino) << "the file was replaced";
  EXPECT_EQ(after.Info.st_mode, before.Info.st_mode);
  EXPECT_EQ(after.Info.st_uid, before.Info.st_uid);
  EXPECT_EQ(after.Info.st_gid, before.Info.st_gid);
  EXPECT_EQ(after.Info.st_nlink, before.Info.st_nlink);
  EXPECT_EQ(after.IsLink, before.IsLink);
  EXPECT_EQ(after.Attributes, before.Attributes);
}

// Results of an attempt beyond the I/O error codes.
constexpr int NoSuchUser = 255, LeftOpen = 254, PositionChanged = 253, WrongPosition = 252,
              ProcStays = 251;
constexpr unsigned AttemptSeconds = 20;

// Loads path into the solved position, or saves the solved position onto it,
// in a child process as the case asks. The I/O error code, 0 for success,
// one of the results above, or 1000 + the signal that ended the child.
int AttemptInChild(const HostilePath& hostile, const std::string& path, bool save) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(AttemptSeconds);
    if (hostile.AsNobody && geteuid() == 0 && (setgid(NobodyId) != 0 || setuid(NobodyId) != 0))
      _exit(NoSuchUser);
    const rlimit limit{hostile.SizeLimit, hostile.SizeLimit};
    if (hostile.SizeLimit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(1);
    signal(SIGXFSZ, SIG_DFL);  // as a freshly started program has it
    if (hostile.WithoutProc && (unshare(CLONE_NEWNS) != 0 ||
                                mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                                umount2("/proc", MNT_DETACH) != 0))
      _exit(ProcStays);
    const int descriptors = OpenDescriptorCount();
    TStickerState position = SolvedPosition();
    const int code = IOErrorCodeOf([&] {
      if (save) SavePosition(path, position);
      else LoadPosition(path, position);
    });
    if (OpenDescriptorCount() != descriptors) _exit(LeftOpen);
    if (!save && code != 0 && position != SolvedPosition()) _exit(PositionChanged);
    if (!save && code == 0 && position != OtherPosition()) _exit(WrongPosition);
    _exit(code);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFSIGNALED(status) ? 1000 + WTERMSIG(status) : WEXITSTATUS(status);
}

// The message of an attempt's result as the panel would show it.
std::string MessageOf(int result) {
  if (result == 0) return "";
  if (result > 1000) return std::string("ended by signal: ") + strsignal(result - 1000);
  return IOErrorMessage(result);
}

class HostilePathTest : public PositionFileTest,
                        public ::testing::WithParamInterface<HostilePath> {};

TEST_P(HostilePathTest, GivesAMessageOrKeepsTheFileWhatItWas) {
  const HostilePath& hostile = GetParam();
  if (hostile.NeedsRoot && geteuid() != 0) GTEST_SKIP() << "needs root";
  std::string skip;
  const std::string path = hostile.Make(Folder, skip);
  if (path.empty()) GTEST_SKIP() << skip;
  const TSnapshot before = SnapshotOf(path);

  const int loaded = AttemptInChild(hostile, path, false);
  if (loaded == NoSuchUser) GTEST_SKIP() << "cannot run as the unprivileged user " << NobodyId;
  if (loaded == ProcStays) GTEST_SKIP() << "cannot take /proc away here";
  ASSERT_NE(loaded, LeftOpen) << "the load left a file open";
  ASSERT_NE(loaded, PositionChanged) << "a failed load changed the position";
  ASSERT_NE(loaded, WrongPosition) << "the load did not give the file's position";
  EXPECT_EQ(MessageOf(loaded), hostile.LoadMessage);
  TSnapshot after = SnapshotOf(path);
  ExpectSameFile(before, after);
  EXPECT_EQ(after.Contents, before.Contents);
  if (hostile.Save == SaveOutcome::NotTried) return;

  const int saved = AttemptInChild(hostile, path, true);
  ASSERT_NE(saved, LeftOpen) << "the save left a file open";
  EXPECT_EQ(MessageOf(saved), hostile.SaveMessage);
  after = SnapshotOf(path);
  EXPECT_EQ(after.Names, before.Names) << "a file was left behind or removed";
  const Bytes solved = BytesOf(SolvedPosition());
  switch (hostile.Save) {
    case SaveOutcome::Refused:
      ExpectSameFile(before, after);
      EXPECT_EQ(after.Contents, before.Contents);
      break;
    case SaveOutcome::WrittenInPlace:
      ExpectSameFile(before, after);
      EXPECT_EQ(after.Contents, solved);
      break;
    case SaveOutcome::Replaced:
      EXPECT_NE(after.Info.st_ino, before.Info.st_ino) << "the file was written in place";
      EXPECT_EQ(after.Info.st_mode, before.Info.st_mode);
      EXPECT_EQ(after.Info.st_uid, before.Info.st_uid);
      EXPECT_EQ(after.Info.st_gid, before.Info.st_gid);
      EXPECT_EQ(after.IsLink, before.IsLink);
      EXPECT_EQ(after.Attributes, before.Attributes) << "the new file lost attributes";
      EXPECT_EQ(after.Contents, solved);
      break;
    case SaveOutcome::NotTried: break;
  }
}

// A file of the other position at path, with the given mode. It is longer
// than a position (the rest is ignored by a load), so that a save written
// in place must cut it to the 132 bytes.
std::string PositionFileAt(const std::string& path, mode_t mode) {
  Bytes bytes = BytesOf(OtherPosition());
  bytes.insert(bytes.end(), 68, 200);
  WriteBytes(path, bytes);
  chmod(path.c_str(), mode);
  return path;
}

std::string MakeFifo(const std::string& folder, std::string& skip) {
  const std::string path = folder + "/pipe.zto";
  if (mkfifo(path.c_str(), 0666) == 0) return path;
  skip = strerror(errno);
  return "";
}

std::string MakeFolder(const std::string& folder, std::string&) {
  mkdir((folder + "/folder.zto").c_str(), 0777);
  return folder + "/folder.zto";
}

std::string DevNull(const std::string&, std::string&) {
  return "/dev/null";
}

std::string MakeDeviceNode(const std::string& folder, std::string& skip) {
  const std::string path = folder + "/null.zto";
  if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) return path;
  skip = std::string("mknod: ") + strerror(errno);
  return "";
}

std::string MakeSocket(const std::string& folder, std::string& skip) {
  const std::string path = folder + "/socket.zto";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);  // the socket file stays
  if (bound) return path;
  skip = std::string("bind: ") + strerror(errno);
  return "";
}

std::string PathBeyondPathMax(const std::string& folder, std::string&) {
  std::string path = folder;
  while (path.size() <= PATH_MAX) path += "/" + std::string(200, 'd');
  return path + "/position.zto";
}

// A position file below folders of long names, its path length bytes long.
std::string DeepFile(const std::string& folder, size_t length) {
  const std::string name = "/position.zto";
  return PositionFileAt(DeepFolder(folder, length - name.size()) + name, 0644);
}

std::string PathOver2048(const std::string& folder, std::string&) {
  return DeepFile(folder, 3000);
}

// The longest path a file can have: a new file beside it would have a
// longer one, so the save can only write it in place.
std::string PathAtPathMax(const std::string& folder, std::string&) {
  return DeepFile(folder, PATH_MAX - 1);
}

std::string MakeLinkLoop(const std::string& folder, std::string&) {
  symlink((folder + "/b.zto").c_str(), (folder + "/a.zto").c_str());
  symlink((folder + "/a.zto").c_str(), (folder + "/b.zto").c_str());
  return folder + "/a.zto";
}

std::string MakeLinkToFifo(const std::string& folder, std::string& skip) {
  const std::string fifo = MakeFifo(folder, skip);
  if (fifo.empty()) return "";
  symlink(fifo.c_str(), (folder + "/link.zto").c_str());
  return folder + "/link.zto";
}

std::string MakeOthersFile(const std::string& folder, std::string&) {
  const std::string path = PositionFileAt(folder + "/theirs.zto", 0666);
  chown(path.c_str(), NobodyId, NobodyId);
  return path;
}

// The saver's own file of a group not the saver's: root may give the new
// file that group, and "nobody" may not give it root's.
std::string MakeRootsFileOfNobodysGroup(const std::string& folder, std::string&) {
  const std::string path = PositionFileAt(folder + "/their-group.zto", 0664);
  chown(path.c_str(), 0, NobodyId);
  return path;
}

std::string MakeNobodysFileOfRootsGroup(const std::string& folder, std::string&) {
  const std::string path = PositionFileAt(folder + "/roots-group.zto", 0664);
  chown(path.c_str(), NobodyId, 0);
  return path;
}

std::string MakeHardLinked(const std::string& folder, std::string&) {
  const std::string path = PositionFileAt(folder + "/linked.zto", 0644);
  link(path.c_str(), (folder + "/second-name.zto").c_str());
  return path;
}

std::string MakeFileWithAttribute(const std::string& folder, std::string& skip) {
  const std::string path = PositionFileAt(folder + "/tagged.zto", 0644);
  if (setxattr(path.c_str(), "user.origin", "test", 4, 0) == 0) return path;
  skip = std::string("setxattr: ") + strerror(errno);
  return "";
}

// A file whose ACL lets "nobody" write it, in a folder whose default ACL
// would give a new file another one.
std::string MakeFileWithAcl(const std::string& folder, std::string& skip) {
  const std::string path = PositionFileAt(folder + "/shared.zto", 0640);
  const std::string command = "setfacl -m u:nobody:rw '" + path + "' && setfacl -d -m u:nobody:r '" +
                              folder + "' 2>/dev/null";
  if (std::system(command.c_str()) == 0) return path;
  skip = "setfacl failed (no ACLs here?)";
  return "";
}

// Reading it with a count that is no multiple of 8 gives EINVAL.
std::string ProcPagemap(const std::string&, std::string&) {
  return "/proc/self/pagemap";
}

std::string MakeSetUserIdFile(const std::string& folder, std::string&) {
  return PositionFileAt(folder + "/setuid.zto", 06755);
}

// A writable file in a folder that its user may not write.
std::string MakeFileInReadOnlyFolder(const std::string& folder, std::string&) {
  const std::string shut = folder + "/shut";
  mkdir(shut.c_str(), 0777);
  const std::string path = PositionFileAt(shut + "/position.zto", 0666);
  chmod(shut.c_str(), 0555);
  return path;
}

// The saving user's own file in a folder that user may not write: as an
// ordinary user ("nobody" when the tests run as root).
std::string MakeOwnFileInReadOnlyFolder(const std::string& folder, std::string& skip) {
  const std::string path = MakeFileInReadOnlyFolder(folder, skip);
  if (geteuid() == 0) chown(path.c_str(), NobodyId, NobodyId);
  return path;
}

// Root's own file in a folder that even root may not add a name to.
std::string MakeOwnFileInImmutableFolder(const std::string& folder, std::string& skip) {
  const std::string locked = folder + "/locked";
  mkdir(locked.c_str(), 0755);
  const std::string path = PositionFileAt(locked + "/position.zto", 0644);
  if (SetImmutable(locked, true)) return path;
  skip = std::string("cannot make a folder immutable here (chattr +i): ") + strerror(errno);
  return "";
}

// A writable file of root's in a folder like the system's temporary one.
std::string MakeFileInStickyFolder(const std::string& folder, std::string&) {
  const std::string sticky = folder + "/sticky";
  mkdir(sticky.c_str(), 0777);
  chmod(sticky.c_str(), 01777);
  return PositionFileAt(sticky + "/position.zto", 0666);
}

// The user's own file in such a folder may be replaced as usual.
std::string MakeOwnFileInStickyFolder(const std::string& folder, std::string& skip) {
  const std::string path = MakeFileInStickyFolder(folder, skip);
  chown(path.c_str(), NobodyId, NobodyId);
  return path;
}

std::string MakePlainFile(const std::string& folder, std::string&) {
  return PositionFileAt(folder + "/position.zto", 0644);
}

constexpr rlim_t BelowAPosition = StickerCount - 32;
const char* const AccessDenied = "File access denied";

INSTANTIATE_TEST_SUITE_P(
    Paths, HostilePathTest,
    ::testing::Values(
        HostilePath{"fifo", MakeFifo, false, false, AccessDenied, AccessDenied,
                    SaveOutcome::Refused},
        // The message that Windows gives for a folder too.
        HostilePath{"folder", MakeFolder, false, false, AccessDenied, AccessDenied,
                    SaveOutcome::Refused},
        // Never saved onto: a fault would replace the system's own node.
        HostilePath{"dev_null", DevNull, false, false, AccessDenied, "", SaveOutcome::NotTried},
        HostilePath{"device_node", MakeDeviceNode, true, false, AccessDenied, AccessDenied,
                    SaveOutcome::Refused},
        HostilePath{"socket", MakeSocket, false, false, AccessDenied, AccessDenied,
                    SaveOutcome::Refused},
        HostilePath{"path_beyond_PATH_MAX", PathBeyondPathMax, false, false, "Invalid filename",
                    "Invalid filename", SaveOutcome::Refused},
        HostilePath{"path_of_3000_bytes", PathOver2048, false, false, "", "",
                    SaveOutcome::Replaced},
        HostilePath{"path_at_PATH_MAX", PathAtPathMax, false, false, "", "",
                    SaveOutcome::WrittenInPlace},
        HostilePath{"symlink_loop", MakeLinkLoop, false, false, "I/O error 40", "I/O error 40",
                    SaveOutcome::Refused},
        HostilePath{"symlink_to_fifo", MakeLinkToFifo, false, false, AccessDenied, AccessDenied,
                    SaveOutcome::Refused},
        HostilePath{"other_owner", MakeOthersFile, true, false, "", "",
                    SaveOutcome::WrittenInPlace},
        HostilePath{"hard_link", MakeHardLinked, false, false, "", "",
                    SaveOutcome::WrittenInPlace},
        // The group kept on either side of who may set it.
        HostilePath{"group_the_saver_may_set", MakeRootsFileOfNobodysGroup, true, false, "", "",
                    SaveOutcome::Replaced},
        HostilePath{"group_the_saver_may_not_set", MakeNobodysFileOfRootsGroup, true, true, "", "",
                    SaveOutcome::WrittenInPlace},
        // Replaced whole, the attributes copied to the new file.
        HostilePath{"extended_attribute", MakeFileWithAttribute, false, false, "", "",
                    SaveOutcome::Replaced},
        HostilePath{"acl", MakeFileWithAcl, false, false, "", "", SaveOutcome::Replaced},
        // A read error is an I/O error with its number, whatever else the
        // number means; never saved onto.
        HostilePath{"read_gives_EINVAL", ProcPagemap, false, false, "I/O error 22", "",
                    SaveOutcome::NotTried},
        // Only root keeps these bits when it writes; the system clears
        // them for anyone else.
        HostilePath{"setuid_setgid", MakeSetUserIdFile, true, false, "", "",
                    SaveOutcome::WrittenInPlace},
        HostilePath{"read_only_folder", MakeFileInReadOnlyFolder, false, true, "", "",
                    SaveOutcome::WrittenInPlace},
        HostilePath{"own_file_in_read_only_folder", MakeOwnFileInReadOnlyFolder, false, true, "",
                    "", SaveOutcome::WrittenInPlace},
        HostilePath{"own_file_in_immutable_folder", MakeOwnFileInImmutableFolder, true, false, "",
                    "", SaveOutcome::WrittenInPlace},
        HostilePath{"sticky_folder", MakeFileInStickyFolder, true, true, "", "",
                    SaveOutcome::WrittenInPlace},
        HostilePath{"own_file_in_sticky_folder", MakeOwnFileInStickyFolder, true, true, "", "",
                    SaveOutcome::Replaced},
        HostilePath{"size_limit", MakePlainFile, false, false, "", "I/O error 27",
                    SaveOutcome::Refused, BelowAPosition},
        HostilePath{"size_limit_in_place", MakeHardLinked, false, false, "", "I/O error 27",
                    SaveOutcome::Refused, BelowAPosition},
        // The new file cannot be made unnamed and linked in later.
        HostilePath{"without_proc", MakePlainFile, true, false, "", "", SaveOutcome::Replaced,
                    RLIM_INFINITY, true}),
    [](const auto& info) { return std::string(info.param.Name); });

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
      {EIO, EIO, "I/O error 5"},           {EISDIR, 5, "File access denied"},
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
