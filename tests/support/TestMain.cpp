// The main of every test binary. CTest runs one binary per suite, several at
// once, each started in a network and a mount namespace of its own
// (tests/AddSuiteTests.cmake), so that every thread of it, the trace writer
// started before main included, is in them; here it brings its loopback up
// and mounts an empty /dev/shm, so that its test database server on
// 127.0.0.1:27017 and its mail queue semaphore meet no other suite's. Started
// otherwise (by hand), it makes the namespaces itself where it may, as root;
// the threads started before main then stay in the machine's.

#include <cstdio>

#include <gtest/gtest.h>

#include "support/OwnNamespaces.h"

int main(int argc, char** argv) {
    if (TESTSUPPORT::StartedInOwnNamespaces()) {
        if (!TESTSUPPORT::FurnishOwnNamespaces(true)) {
            std::fprintf(stderr,
                         "%s: cannot bring the loopback up or mount /dev/shm in the namespaces "
                         "made for it\n",
                         argv[0]);
            return 1;
        }
    } else if (!TESTSUPPORT::EnterOwnNamespaces(TESTSUPPORT::IdMaps(), true)) {
        std::fprintf(stderr,
                     "%s: no network and /dev/shm of its own here; the tests use the machine's "
                     "127.0.0.1:27017 and /dev/shm, so run one suite at a time (as another user, "
                     "`unshare --map-root-user --net --mount` in front of the command gives the "
                     "process its own)\n",
                     argv[0]);
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
