// What the file routines need of an operating system, one implementation a
// system (FileIO_posix.cpp, FileIO_win32.cpp). Only FileIO.cpp calls these,
// and they call nothing of it: they work on the system's own handles and
// report a failure as the system's error number (0 for none), which
// FileIO.cpp turns into an EInOutError. Paths are UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fileio_os {

using Handle = intptr_t;
constexpr Handle NoHandle = -1;

// --- Errors

// The runtime's code of an error of the same meaning, or 0 for none.
int RuntimeCodeOf(int osError);
// Whether the error speaks of a path (a bad or too long name): one that a
// read or a write gives means something else, and is shown by its number.
bool SpeaksOfAPath(int osError);
// The name was taken already.
bool NameTaken(int osError);
// The name would be longer than the system allows.
bool NameTooLong(int osError);
// The folder takes no new name, but an existing file in it may still be
// writable in place.
bool FolderRefusesNewFiles(int osError);
// The file system has no unnamed files.
bool NoUnnamedFiles(int osError);
// A rename over an existing file that failed in a way that writing the file
// in place could serve.
bool RenameServedInPlace(int osError);
// The file system does not store what a call was to give a file (a mode,
// an extended attribute).
bool NotStored(int osError);
// This user may not give a file what a call was to give it, or change it so.
bool NotPermitted(int osError);

// --- Names

// The characters that end a path's folder part.
extern const char* const FolderSeparators;
// The start of the name of a save's new file, followed by 16 hexadecimal
// digits and ".tmp".
extern const char* const TemporaryPrefix;
// What the symbolic link at path, in folder, holds ("" when path is no such
// link): a path of its own, or one relative to folder. Fails where the
// system would not follow the link either (another's link in a shared
// sticky folder).
int LinkContents(const std::string& path, const std::string& folder, std::string& contents);

// --- Files

// Opens an existing regular file for reading; anything else is refused
// before it is waited on.
int OpenForReading(const std::string& path, Handle& file);
// Opens the existing regular file at path for writing without changing it;
// NoHandle and 0 when there is none.
int OpenExistingForWriting(const std::string& path, Handle& file);
// One read or write of up to count bytes; done says how many.
int ReadSome(Handle file, void* buffer, size_t count, size_t& done);
int WriteSome(Handle file, const void* buffer, size_t count, size_t& done);
// Forces the written bytes to the disk.
int Flush(Handle file);
// Closes the file: the handle is gone whatever the result.
int Close(Handle file);
void CloseQuietly(Handle file);
// Refuses a size beyond what the process may write, before anything is.
int RefuseBeyondSizeLimit(size_t size);
int CutToSize(Handle file, size_t size);
// Removes the file at path.
int Remove(const std::string& path);

// --- Replacing a file whole

// Whether a new file renamed over existing would be the same file to its
// users: its only name, the same owner, no special mode bits.
bool KeepsIdentityWhenReplaced(Handle existing);
// A new file without a name in folder ("" for the current one), to stand in
// for existing (NoHandle: a new file of its own).
int CreateUnnamed(const std::string& folder, Handle existing, Handle& file);
// A new file under path, which must not exist yet, to stand in for existing
// (NoHandle: a new file of its own, with the usual permissions).
int CreateExclusive(const std::string& path, Handle existing, Handle& file);
// Give the new file one thing that existing carries beyond its bytes and
// that the system does not give it at creation: each does nothing where the
// two have it alike already. The group comes first (a change of owner
// clears file capabilities, which come with the attributes), the mode last
// (an ACL sets it too). An attribute that the file system does not store
// is skipped.
int MatchGroup(Handle file, Handle existing);
int MatchAttributes(Handle file, Handle existing);
int MatchMode(Handle file, Handle existing);
// A reference to an unnamed file that outlives the file's closing, so that
// the file can be closed (and its close checked) before it takes a name.
int HoldUnnamed(Handle file, Handle& hold);
// Gives the held unnamed file the name path, which must not exist yet.
int NameHeld(Handle hold, const std::string& path);
// Renames the closed file from over to (replacing: to exists) and makes the
// rename durable in folder, to's folder; to is as it was after a failure.
int RenameOver(const std::string& from, const std::string& to, const std::string& folder,
               bool replacing);

}  // namespace fileio_os
