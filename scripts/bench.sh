#!/usr/bin/env bash
# Builds an optimised tree in build-bench/ and runs every benchmark: the Google Benchmark
# programs, the script benchmark against Lua and CPython (bench/script/run.py), the
# wake-ups of an idle program (bench/idle/wakeups.sh), then the memory of a program that
# leaves a reference cycle per tick (bench/cycles/rss.sh). Extra arguments go to Google
# Benchmark (e.g. --benchmark_filter=Flatten).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
BUILD_DIR="$root/build-bench" BUILD_TYPE=Release "$root/scripts/build.sh"
"$root/build-bench/bench/core/quorvik_core_bench" "$@"
"$root/build-bench/bench/host/quorvik_host_bench" "$@"
"$root/build-bench/bench/script_runtime/quorvik_script_runtime_bench" "$@"
python3 "$root/bench/script/run.py" --quorvik "$root/build-bench/src/app/quorvik"
"$root/bench/idle/wakeups.sh" "$root/build-bench/src/app/quorvik"
"$root/bench/cycles/rss.sh" "$root/build-bench/src/app/quorvik"
