#pragma once

#include "dbaccess/MailboxDirectory.h"

// What a report looks its rows' mailboxes up in: the guest mailboxes of
// every tenant and the tenants' names.
struct MailboxLookups {
    MailboxDirectory directory;
    TenantNames tenants;
};

namespace REPORTFRAME {

// Both, each with one search of its collection, the directory first. What a
// search raises passes on.
MailboxLookups LoadMailboxLookups();

}  // namespace REPORTFRAME
