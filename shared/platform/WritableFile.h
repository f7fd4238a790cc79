#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/FileDescriptor.h"
#include "platform/Status.h"

namespace PLATFORM {

// A file open for writing. Every system call the programs make to write a
// file is made here: opening, writing, syncing, closing, and replacing a file
// whole. Paths are native ones (NativePath). A file the run makes for itself
// is made in its folder's descriptor, so that any path the system opens
// works, however close to its limit, and the name beside it too.
//
// A failure to open tells the system's reason ("No such file or
// directory"); one of a later call names the call ("write failed: No space
// left on device").
class WritableFile {
public:
    // How Open treats the path; or-ed together.
    enum OpenFlag : unsigned {
        kCreate = 1u << 0,     // a missing file is made, with the given mode
        kExclusive = 1u << 1,  // with kCreate: fails (EEXIST) when anything is at the path
        kTruncate = 1u << 2,   // emptied when opened
        kAppend = 1u << 3,     // every write lands at the end, after any other writer's
        kNoFollow = 1u << 4,   // a symbolic link at the path is refused ("it is a symbolic link")
        // With kCreate and kExclusive: a file of the run (RunFiles.h), listed
        // from the moment it exists and removed with this object unless put
        // in place. Fails without making the file when the list is full.
        kRunFile = 1u << 5,
    };

    WritableFile() = default;

    // Closes the file. A file of the run or a replacement that was not put in
    // place is removed.
    ~WritableFile();

    WritableFile(const WritableFile&) = delete;
    WritableFile& operator=(const WritableFile&) = delete;

    // Opens the file at the path for writing.
    Status Open(const std::string& nativePath, unsigned flags, mode_t mode = 0);

    // Opens a replacement of the file at the path: the new contents go to a
    // file of their own beside it, "<file>.XXXXXX" (the name of <file> cut
    // short when it would not fit the longest name the folder takes), which
    // PutInPlace renames over it once complete, so that the file at the path
    // (and at the end of a failed run, too) is always whole. Until then the
    // replacement is a file of the run. A symbolic link is written through:
    // its target is replaced and the link stays a link. The replacement gets
    // the permission bits of the file it replaces, or for a new file 0666
    // less the umask. A device, a FIFO or a descriptor ("/dev/stdout") holds
    // nothing to keep and is written directly; a FIFO that no process reads
    // is not waited for but refused ("no process reads the FIFO"). A folder
    // is refused (EISDIR).
    Status OpenReplacement(const std::string& nativePath);

    // Makes a new file of the run, mode 0600, in `folder` (a native path
    // ending in "/"; empty for the current folder), named `head`, six
    // random letters and digits, and `tail`: a name nothing had, so that no
    // file, link, FIFO or device put in the folder first is ever opened.
    Status OpenUnique(const std::string& folder, const std::string& head, const std::string& tail);

    // The path of a file made by OpenUnique.
    const std::string& Path() const { return path_; }

    bool IsOpen() const { return fd_.IsOpen(); }

    // Writes every byte, going on after short and interrupted writes.
    Status Append(const char* data, std::size_t size);
    Status Append(const std::string& bytes);

    // Commits what was written to the disk.
    Status Sync();

    // Empties the file.
    Status Truncate();

    Status SetMode(mode_t mode);

    // The last access and last write times.
    Status SetTimes(const struct timespec& access, const struct timespec& write);

    // The size of the open file; -1 when it cannot be told.
    std::int64_t Size() const;

    // Whether the path (links followed) leads to the open file: false once it
    // was removed or replaced.
    bool IsAt(const std::string& nativePath) const;

    // Closes the file, which may report a delayed write error. A replacement
    // first gets its permission bits and is synced, so that it is whole on
    // disk before it takes the old file's name.
    Status Close();

    // After a Close that succeeded: puts a replacement in place of the file
    // it replaces, and keeps a file of the run. Nothing to do for any other
    // file.
    Status PutInPlace();

private:
    Status OpenFifo(const std::string& nativePath);
    Status CreateUnique(FileDescriptor folder, const std::string& head, const std::string& tail);

    FileDescriptor fd_;
    // A file of the run or a replacement: its folder and its name there,
    // until it is put in place.
    FileDescriptor folder_;
    std::string name_;
    std::string target_;  // the name a replacement takes in folder_
    std::string path_;    // OpenUnique's file
    mode_t mode_ = 0;     // the permission bits the replacement ends with
};

// Removes the file at the path (a link itself, not its target).
bool RemoveFile(const std::string& nativePath);

// Creates a folder at the path; false also when one exists already.
bool CreateFolder(const std::string& nativePath, mode_t mode);

}  // namespace PLATFORM
