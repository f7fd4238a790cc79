/*
 * Loads the mailbox directory first, then the tenant names, each from its own named collection.
 */
#include "reportframe/MailboxLookups.h"

#include "reportframe/ReportFileNames.h"

namespace REPORTFRAME {

MailboxLookups LoadMailboxLookups() {
    MailboxLookups lookups;
    lookups.directory = LoadMailboxDirectory("", MailboxCollection());
    lookups.tenants = LoadTenantNames(TenantCollection());
    return lookups;
}

}  // namespace REPORTFRAME
