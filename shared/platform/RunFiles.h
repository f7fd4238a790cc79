#pragma once

#include <signal.h>

#include <string>

#include "platform/Status.h"

namespace PLATFORM {

// The files a run has made and not yet handed over (a report being written,
// the file beside an earlier report, a mail body). A run stopped by SIGTERM,
// SIGINT or SIGHUP (a scheduler's time limit, Ctrl-C, a terminal that
// closed) must not leave them behind: the handler removes the files listed
// here and the process then ends by the same signal, so that whoever waits
// for it sees the signal's status. The handler does nothing but unlink
// ready-made names in their folders' descriptors and re-raise, so that it is
// safe wherever it interrupts the run. The list is changed from one thread
// at a time.

// Installs the handler for the three signals, for the calling thread, the
// one that changes the list. One the process was started with ignored (as
// nohup starts it with SIGHUP) stays ignored.
void RemoveRunFilesWhenStopped();

// Removes the listed files, with nothing but unlinkat: for a run that ends
// where it cannot unwind (std::terminate), as the handler does for a stop.
// The list stays as it was.
void RemoveRunFiles();

// Holds back the three signals in the calling thread while it lives, so that
// a file made under it is listed before a stop can end the run.
class StopSignalsHeld {
public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

private:
    sigset_t previous_;
};

// Whether the list has room for one more file; call it under
// StopSignalsHeld before making the file, and list the file with AddRunFile
// under the same hold. A file the list could not hold would stay after a
// stop, so it must not be made: the failure says why.
Status RunFileRoom();

// Lists a file the run has just made, `name` in the folder open as the
// descriptor `folder` (which stays open while it is listed), so that a stop
// finds it wherever the folder lies and however long its path. Call it
// under the StopSignalsHeld of the RunFileRoom that found room; a file
// listed already stays listed once.
void AddRunFile(int folder, const std::string& name);

// Takes a file off the list: it was removed, renamed or kept.
void DropRunFile(int folder, const std::string& name);

// Takes every file off the list: they now belong to the one they were handed
// to (the mail task about to be sent) and stay when the run is stopped.
void HandOverRunFiles();

}  // namespace PLATFORM
