#!/bin/sh
# Prints the command through which CTest starts every test process here, as
# this user, so that it has a network and a mount namespace of its own from
# its first instruction on (tests/AddSuiteTests.cmake): util-linux unshare,
# through a user namespace where the user may not make the others directly.
# Prints nothing where no namespace can be had; scripts/test.sh then runs
# the suites one at a time.
unshare=$(command -v unshare) || exit 0
if "${unshare}" --net --mount true 2>/dev/null; then
  echo "${unshare} --net --mount"
elif "${unshare}" --map-root-user --net --mount true 2>/dev/null; then
  echo "${unshare} --map-root-user --net --mount"
fi
