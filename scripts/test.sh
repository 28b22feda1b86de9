#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with CTest; then builds the tests
# again with AddressSanitizer and UndefinedBehaviorSanitizer (build-sanitize/) and runs
# them there too, since a read of freed memory can pass unnoticed in an optimised build.
# QUORVIK_SANITIZE_TESTS=0 skips the second run. Last, the code that runs on threads of its
# own (shell commands and the main loop's hand-over) is built with ThreadSanitizer
# (build-tsan/) and its tests run there; QUORVIK_THREAD_SANITIZE_TESTS=0 skips that.
# Each stage prints its duration when it ends (also when it fails), and the total at the end.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Many tests wait (timers, child processes, a private bus or X server), so CTest runs a
# few more of them at once than there are cores.
test_jobs=$(($(nproc) + 2))
# The sanitizer builds compile with clang (QUORVIK_SANITIZER_CXX names another compiler):
# at -O0 it takes about half the time GCC takes at -Og for the same sanitizers, and
# -O0 leaves every memory access instrumented. The program itself and the first test run
# stay with GCC. Line tables (-g1) are all the sanitizers' reports need.
sanitizer_cxx=${QUORVIK_SANITIZER_CXX:-clang++}

# Configures a sanitizer build folder (the folder, then more CMake options) with the
# sanitizer compiler. A folder configured with another compiler starts afresh: on a change
# of compiler CMake deletes its cache and forgets the other options given with it.
configure_sanitizer_build() {
    local dir=$1 compiler
    shift
    compiler=$(command -v "$sanitizer_cxx") ||
        { echo "test.sh: no compiler $sanitizer_cxx for the sanitizer builds" >&2; return 1; }
    if [[ -f "$dir/CMakeCache.txt" ]] &&
        ! grep -qx "CMAKE_CXX_COMPILER:[A-Z]*=$compiler" "$dir/CMakeCache.txt"; then
        rm -rf "$dir"
    fi
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" \
        -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DQUORVIK_BENCH=OFF \
        -DQUORVIK_WERROR="$werror" "$@" > /dev/null
}

run_start=$SECONDS
stage_name=
stage_start=0
stage_begin() {
    stage_name=$1
    stage_start=$SECONDS
}
stage_end() {
    printf 'stage %s: %d s%s\n' "$stage_name" $((SECONDS - stage_start)) "${1:-}"
    stage_name=
}
# A failing command ends the script (set -e): the open stage still reports its time.
on_exit() {
    local status=$?
    [[ -z "$stage_name" ]] || stage_end " (failed)"
    printf 'total: %d s\n' $((SECONDS - run_start))
    exit "$status"
}
trap on_exit EXIT

stage_begin setup
"$root/scripts/setup.sh"
stage_end

stage_begin build
"$root/scripts/build.sh"
stage_end

stage_begin tests
build_dir=${BUILD_DIR:-"$root/build"}
(cd "$build_dir" && ctest --output-on-failure --parallel "$test_jobs" "$@")
stage_end

werror=${QUORVIK_WERROR:-$([[ "${CI:-}" == "true" ]] && echo ON || echo OFF)}
if [[ "${QUORVIK_SANITIZE_TESTS:-1}" != 0 ]]; then
    stage_begin "sanitize build"
    sanitize_dir="$root/build-sanitize"
    configure_sanitizer_build "$sanitize_dir" -DQUORVIK_SANITIZE=ON
    cmake --build "$sanitize_dir" --parallel "$(nproc)"
    stage_end
    stage_begin "sanitize tests"
    # The format, layering and benchmark-runner checks do not depend on the build.
    (cd "$sanitize_dir" && ctest --output-on-failure --parallel "$test_jobs" \
        -E '^(clang_format|layering|bench_script_runner)$' "$@")
    stage_end
fi

if [[ "${QUORVIK_THREAD_SANITIZE_TESTS:-1}" != 0 ]]; then
    stage_begin "tsan build"
    tsan_dir="$root/build-tsan"
    configure_sanitizer_build "$tsan_dir" -DQUORVIK_SANITIZE_THREAD=ON
    cmake --build "$tsan_dir" --parallel "$(nproc)" \
        --target quorvik_commands_tests quorvik_platform_tests
    stage_end
    stage_begin "tsan tests"
    # Any report fails the run.
    export TSAN_OPTIONS="halt_on_error=1 exitcode=66"
    "$tsan_dir/tests/commands/quorvik_commands_tests" --gtest_filter='ShellCommand*:CommandRequest*'
    "$tsan_dir/tests/platform/quorvik_platform_tests" --gtest_filter='ChildProcess*:MainLoop*'
    stage_end
fi
