/*
 * Sets the disposition of SIGXFSZ to ignored for the whole process, through sigaction.
 */
#include "platform/FileSizeLimit.h"

#include <signal.h>

namespace PLATFORM {

void FailWritesPastFileSizeLimit() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace PLATFORM
