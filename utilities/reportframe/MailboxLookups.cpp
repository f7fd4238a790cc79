#include "reportframe/MailboxLookups.h"

#include "reportframe/ReportFileNames.h"

MailboxLookups LoadMailboxLookups() {
    MailboxLookups lookups;
    lookups.directory = LoadMailboxDirectory("", MailboxCollection());
    lookups.tenants = LoadTenantNames(TenantCollection());
    return lookups;
}
