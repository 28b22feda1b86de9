#!/usr/bin/env bash
# Counts how often an idle program wakes up: it runs a bundle on the headless console, lets
# it settle, and sums the context switches of all its threads (/proc/PID/task/*/status) over
# a quiet spell. A program without timers should not wake at all; for comparison the same
# is measured for a program with a one-second idle tick. With a display and a session bus
# (e.g. under Xvfb and dbus-run-session) the idle program is measured on the desktop too.
# Usage: bench/idle/wakeups.sh [QUORVIK] [SECONDS]   (default: build/src/app/quorvik, 10)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
quorvik=${1:-"$root/build/src/app/quorvik"}
seconds=${2:-10}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config"

# A program with a status item and a menu, and nothing that calls it back.
make_bundle() {  # NAME RESULT-RECORD
    local contents="$scratch/$1.app/Contents"
    mkdir -p "$contents/Resources/Scripts"
    cat > "$contents/Info.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CFBundleName</key><string>$1</string>
<key>CFBundleIdentifier</key><string>org.quorvik.bench.$1</string>
</dict></plist>
PLIST
    printf 'on dorun(a, b)\n\treturn %s\nend dorun\non doidle(a, b)\nend doidle\n' "$2" \
        > "$contents/Resources/Scripts/main.scpt"
}

switches() {  # PID: voluntary and involuntary context switches of all its threads
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print n + 0 }'
}

# Runs the bundle NAME for the quiet spell and prints its wake-ups. Headless, standard
# input stays open so that the console waits for commands, and "quit" ends it; on the
# desktop SIGTERM does.
measure() {  # NAME headless|desktop
    local fifo="$scratch/$1-$2.in" pid
    mkfifo "$fifo"
    if [[ $2 == headless ]]; then
        env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY "$quorvik" run --headless "$scratch/$1.app" \
            < "$fifo" > "$scratch/$1-$2.out" 2>&1 &
    else
        "$quorvik" run "$scratch/$1.app" < "$fifo" > "$scratch/$1-$2.out" 2>&1 &
    fi
    pid=$!
    exec 3> "$fifo"
    sleep 2  # start-up done
    local threads before after
    threads=$(ls /proc/"$pid"/task | wc -l)
    before=$(switches "$pid")
    sleep "$seconds"
    after=$(switches "$pid")
    if [[ $2 == headless ]]; then echo quit >&3; else kill -TERM "$pid"; fi
    exec 3>&-
    wait "$pid"
    printf '%-8s %-8s threads %d, wake-ups in %d s: %d\n' "$1" "$2" "$threads" "$seconds" \
        $((after - before))
}

make_bundle Idle '{menubaritemtitle:"Idle", menuitemlist:{"One", "Two"}}'
make_bundle Ticking '{menubaritemtitle:"Ticking", idlesec:1}'
measure Idle headless
measure Ticking headless
if [[ -n "${DISPLAY:-}" && -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]]; then
    measure Idle desktop
fi
