#!/bin/sh
# Runs the command in a network namespace of its own, where it may add interfaces and routes
# without touching the machine's: with unprivileged user namespaces, or as root. Where
# neither is possible it runs as it is, and the tests that need the namespace skip.
if unshare -rn true 2>/dev/null; then
    exec unshare -rn "$@"
fi
exec "$@"
