#pragma once

#include <string>
#include <string_view>

#include "platform/WritableFile.h"

// A report or mail-body file being written, in binary, so every line ends
// in a single line feed. Nothing a failed run began stays behind: unless Keep
// was called, the destructor removes what this object created, and until
// then it is listed as a file of the run, which a stopped run removes
// (platform/RunFiles.h). Every file it makes is made new, so that nothing
// put under its name first (a link, a FIFO, a device) is ever opened.
class ReportFile {
public:
    enum class Kind {
        // A path the user gave. The new contents are written to a file of
        // their own beside it and put in place by Keep, so that the file at
        // the path (an earlier report) stays as it is until the new one is
        // complete. A symbolic link is written through: its target is
        // replaced and the link stays a link. A device or a FIFO
        // ("/dev/stdout") is written directly; a FIFO that no process reads
        // is not waited for but fails to open.
        kReplace,
        // A name the program made in the shared temp folder, where anyone
        // may have put a file or link under it first: created, mode 0600,
        // only when nothing exists under the name (NameTaken tells that).
        kCreateNew,
        // A new temp file of the program's own (a mail body): the path given
        // is the beginning of its name ("gr" for "grA1b2C3.tmp"), which is
        // made unique, mode 0600, in the temp folder, or in the current
        // folder when the temp folder takes no new file (it is missing, say).
        // Path tells the name.
        kTemp,
    };

    // The path is spelled as the system spells it; it is translated to the
    // native form just before it is opened.
    ReportFile(const std::string& path, Kind kind);
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    bool IsOpen() const { return file_.IsOpen(); }

    // Why the file could not be opened; success when it was.
    const PLATFORM::Status& OpenFailure() const { return opened_; }

    // kCreateNew only: whether the file could not be made because something
    // exists under the name.
    bool NameTaken() const { return nameTaken_; }

    // The path given, or the native path of the kTemp file made.
    const std::string& Path() const { return path_; }

    // Appends the line and a line feed. A write that fails is told by Close.
    void WriteLine(std::string_view line);

    // Writes what is pending and closes the file. Fails when the file was
    // never open or a write failed. A kReplace file is not yet at its path.
    PLATFORM::Status Close();

    // After a Close that succeeded: the file stays. A kReplace file is put in
    // place of the one at its path.
    PLATFORM::Status Keep();

private:
    void Flush();

    // Removes what it made unless put in place.
    PLATFORM::WritableFile file_;
    PLATFORM::Status opened_;
    PLATFORM::Status written_;
    bool nameTaken_ = false;
    bool closed_ = false;
    std::string path_;
    std::string pending_;
};
