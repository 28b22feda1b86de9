#!/usr/bin/env bash
# Measures the memory of a program whose idle handler leaves one reference cycle behind on
# every tick: it runs a bundle on the headless console with the fastest idle timer (1 ms),
# and reads the resident set size (VmRSS, /proc/PID/status) after the first tick and after
# the last, with the peak (VmHWM). Reference counts alone never free such cycles; the cycle
# collector should keep the growth bounded.
#
# Two shapes of cycle, each its own run:
#   self-list  a list holding itself and a text of about 1 KB
#   ring       20 lists in a ring, each holding a text of about 100 bytes
# Usage: bench/cycles/rss.sh [QUORVIK] [TICKS] [SHAPE...]
#   (default: build/src/app/quorvik, 10000 ticks, both shapes)
# To compare with a build without the collector, pass that build's quorvik. The collector
# runs when the number of lists, records and script objects has grown past 1,000, so one
# self-list per tick is first collected after about 1,000 ticks, and the memory levels off there.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
quorvik=${1:-"$root/build/src/app/quorvik"}
ticks=${2:-10000}
shift $(($# < 2 ? $# : 2))
shapes=(self-list ring)
[[ $# -eq 0 ]] || shapes=("$@")
scratch=$(mktemp -d)
pid=
cleanup() {
    [[ -z "$pid" ]] || kill "$pid" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config"

# The script's doidle: `makeCycle` leaves a cycle in L from the tick number and a text.
make_bundle() {  # NAME MAKE-CYCLE-STATEMENTS PAD-LENGTH
    local contents="$scratch/$1.app/Contents"
    mkdir -p "$contents/Resources/Scripts"
    cat > "$contents/Info.plist" <<PLIST
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>CFBundleName</key><string>$1</string>
<key>CFBundleIdentifier</key><string>org.quorvik.bench.$1</string>
</dict></plist>
PLIST
    cat > "$contents/Resources/Scripts/main.scpt" <<SCRIPT
property ticks : 0
property pad : ""
on dorun(a, b)
	repeat $3 times
		set pad to pad & "x"
	end repeat
	return {idlesec:0.001}
end dorun
on doidle(a, b)
	set ticks to ticks + 1
$2
	set L to 0
	if ticks = 1 then log "tick 1"
	if ticks < $ticks then return {}
	log "tick $ticks"
	return {idlesec:0}
end doidle
SCRIPT
}

status_kb() {  # PID FIELD: a field of /proc/PID/status, in kB
    awk -v field="$2:" '$1 == field { print $2 }' /proc/"$1"/status
}

wait_for_line() {  # FILE LINE
    until grep -qxF "$2" "$1"; do
        kill -0 "$pid" 2>/dev/null || { echo "rss.sh: the program ended early" >&2; exit 1; }
        sleep 0.05
    done
}

measure() {  # NAME
    local fifo="$scratch/$1.in" out="$scratch/$1.out" start end peak begun
    mkfifo "$fifo"
    env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY "$quorvik" run --headless "$scratch/$1.app" \
        < "$fifo" > "$out" 2>&1 &
    pid=$!
    exec 3> "$fifo"
    wait_for_line "$out" "log (*tick 1*)"
    start=$(status_kb "$pid" VmRSS)
    begun=$SECONDS
    wait_for_line "$out" "log (*tick $ticks*)"
    end=$(status_kb "$pid" VmRSS)
    peak=$(status_kb "$pid" VmHWM)
    echo quit >&3
    exec 3>&-
    wait "$pid"
    pid=
    printf '%-10s %d ticks in %3d s: VmRSS %7d kB after the first, %7d kB after the last' \
        "$1" "$ticks" $((SECONDS - begun)) "$start" "$end"
    printf ' (+%d kB), peak %d kB\n' $((end - start)) "$peak"
}

make_bundle self-list '	set L to {ticks, pad & ticks}
	set end of L to L' 1000
make_bundle ring '	set L to {ticks, pad & ticks}
	set previous to L
	repeat 19 times
		set next to {ticks, pad & ticks}
		set end of previous to next
		set previous to next
	end repeat
	set end of previous to L' 100
echo "$quorvik"
for shape in "${shapes[@]}"; do
    measure "$shape"
done
