#!/usr/bin/env bash
# Runs a program in a mount namespace of its own, as root of a user namespace of its own, so
# that it may mount file systems that no other process sees and that go when it ends. Where
# the kernel allows no such namespaces, runs it as it is: its mounts then fail (or, as root,
# are real), and the tests that need them say so.
# Usage: run_in_mount_namespace.sh PROGRAM [ARGUMENT...]
set -u

if unshare --user --map-root-user --mount true 2> /dev/null; then
    exec unshare --user --map-root-user --mount -- "$@"
fi
echo "run_in_mount_namespace.sh: no mount namespace of its own here; running as it is" >&2
exec "$@"
