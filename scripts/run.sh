#!/usr/bin/env bash
# Installs what is missing, builds, and runs the quorvik program with the given arguments.
# Without arguments it runs the example program Welcome: a copy of examples/Welcome.app in
# the build folder (the program stores its script's state into its bundle at quit, and the
# source tree stays as it is). On a desktop it shows in the tray; without one it runs on
# the headless console (type help for its commands).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
build_dir=${BUILD_DIR:-"$root/build"}
if (($# == 0)); then
    mkdir -p "$build_dir/examples"
    [[ -d "$build_dir/examples/Welcome.app" ]] ||
        cp -R "$root/examples/Welcome.app" "$build_dir/examples/Welcome.app"
    set -- run "$build_dir/examples/Welcome.app"
fi
exec "$build_dir/src/app/quorvik" "$@"
