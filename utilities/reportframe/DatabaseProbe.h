#pragma once

#include "platform/Status.h"

namespace REPORTFRAME {

// Whether the database can be reached; the failure says why not, e.g.
// "cannot reach the database: Connection refused: 127.0.0.1:27017". A report
// builder asks once before its reads. When the database
// cannot be reached, no connection is tried again in this process (the
// reads and the mail task find none at once, with this reason), and the run
// is then ended as a failure after its (empty) report is written.
PLATFORM::Status ProbeDatabase();

}  // namespace REPORTFRAME
