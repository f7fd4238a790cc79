#pragma once

namespace PLATFORM {

// A write that would take a file past the process's file-size limit
// (`ulimit -f`, RLIMIT_FSIZE) raises SIGXFSZ, whose default action ends the
// process at once: no failure line, and the file cut short at the limit
// stays where the run would have removed it. With the signal ignored, the
// write fails with EFBIG ("File too large") like any other failed write, so
// that the run says so and removes its files. Ignored for the whole process;
// the programs start no other program that would inherit it.
void FailWritesPastFileSizeLimit();

}  // namespace PLATFORM
