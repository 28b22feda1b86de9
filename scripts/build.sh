#!/usr/bin/env bash
# Configures and builds Quorvik into build/ (override with BUILD_DIR).
# Warnings are errors when CI is set, or when QUORVIK_WERROR=ON is given.
# The debug information is full (-g) for a developer's build; when CI is set, or when
# QUORVIK_DEBUG_INFO=lines is given, it is line tables only (-g1): stack traces keep their
# files and lines, and the build takes a third less time.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${BUILD_DIR:-"$root/build"}
werror=${QUORVIK_WERROR:-$([[ "${CI:-}" == "true" ]] && echo ON || echo OFF)}
debug_info=${QUORVIK_DEBUG_INFO:-$([[ "${CI:-}" == "true" ]] && echo lines || echo full)}
case "$debug_info" in
    full) debug_level=-g ;;
    lines) debug_level=-g1 ;;
    *) echo "build.sh: QUORVIK_DEBUG_INFO is full or lines, not $debug_info" >&2; exit 1 ;;
esac

cmake -S "$root" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 $debug_level -DNDEBUG" \
    -DQUORVIK_WERROR="$werror" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)"
