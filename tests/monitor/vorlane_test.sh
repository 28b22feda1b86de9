#!/usr/bin/env bash
# vorlane run as a user runs it, against message buses of the test's own: --print shows a
# repeated signal once (each time with --all, or with the option off in its user defaults,
# read at each signal), the filter, buses that refuse monitoring or eavesdropping, --system,
# the bus going away, and the command line.
# Usage: vorlane_test.sh VORLANE
set -u
vorlane=$1
failures=0
fail() {
    printf 'FAIL %s\n' "$1"
    shift
    printf '  %s\n' "$@"
    failures=$((failures + 1))
}

scratch=$(mktemp -d)
buses=()
cleanup() {
    kill $(jobs -p) 2> /dev/null
    for bus in "${buses[@]}"; do kill "$bus" 2> /dev/null; done
    rm -rf "$scratch"
}
trap cleanup EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/quorvik"
defaults="$XDG_CONFIG_HOME/quorvik/org.quorvik.Vorlane.plist"
unset DBUS_SESSION_BUS_ADDRESS DBUS_SYSTEM_BUS_ADDRESS

# bus_config NAME RULE...: a bus configuration whose default policy holds the rules.
bus_config() {
    local name=$1
    shift
    {
        printf '<busconfig>\n  <type>session</type>\n'
        printf '  <listen>unix:dir=%s</listen>\n  <auth>EXTERNAL</auth>\n' "$scratch"
        printf '  <policy context="default">\n'
        printf '    %s\n' '<allow own="*"/>' "$@"
        printf '  </policy>\n</busconfig>\n'
    } > "$scratch/$name.conf"
}
bus_config open '<allow send_destination="*" eavesdrop="true"/>' '<allow eavesdrop="true"/>'
no_monitoring='<deny send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus.Monitoring"/>'
bus_config eavesdrop_only '<allow send_destination="*" eavesdrop="true"/>' \
    '<allow eavesdrop="true"/>' "$no_monitoring"
# Without an eavesdrop rule (which also allows receiving) a bus needs a receive rule.
bus_config broadcast_only '<allow send_destination="*"/>' '<allow receive_sender="*"/>' \
    "$no_monitoring"
bus_config no_rules '<allow send_destination="*"/>' '<allow receive_sender="*"/>' "$no_monitoring" \
    '<deny send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus" send_member="AddMatch"/>'

# start_bus CONFIG: starts a bus; sets $address and $bus (its process).
start_bus() {
    { read -r address && read -r bus; } < <(dbus-daemon --config-file="$scratch/$1.conf" \
        --fork --print-address=1 --print-pid=1)
    buses+=("$bus")
}

# start_vorlane NAME ARGUMENT...: runs vorlane --print on the bus in the background (its
# output in NAME.out and NAME.err), and waits until it says what it sees of the bus, which
# it does once it watches. Sets $watcher.
start_vorlane() {
    local name=$1
    shift
    DBUS_SESSION_BUS_ADDRESS=$address "$vorlane" --print "$@" \
        > "$scratch/$name.out" 2> "$scratch/$name.err" &
    watcher=$!
    for _ in $(seq 100); do
        grep -q '^vorlane: ' "$scratch/$name.err" && return 0
        kill -0 "$watcher" 2> /dev/null || break
        sleep 0.1
    done
    fail "$name: vorlane did not start" "$(cat "$scratch/$name.err")"
    return 1
}

emit() { DBUS_SESSION_BUS_ADDRESS=$address gdbus emit --session "$@" > /dev/null; }
ping() { emit --object-path "${1:-/org/example/Thing}" --signal org.example.Test.Ping "{'who': <'x'>}"; }

# wait_for NAME TEXT: waits until a line of NAME's output is TEXT (or ten seconds pass).
wait_for() {
    for _ in $(seq 100); do
        grep -qxF -e "$2" "$scratch/$1.out" && return 0
        sleep 0.1
    done
    fail "$1: no line \"$2\" while vorlane ran (entries are to be written as they come)"
    return 1
}

# caught_up NAME: emits org.example.Test.Done from a new object (so it always shows) and
# waits until it is in the output, so that every signal before it has been handled.
marker=0
caught_up() {
    marker=$((marker + 1))
    emit --object-path "/done/$marker" --signal org.example.Test.Done
    wait_for "$1" "object: /done/$marker"
}

# finish NAME: waits until vorlane has caught up, then stops it.
finish() {
    caught_up "$1"
    kill "$watcher"
    wait "$watcher"
}

# entries NAME SIGNAL: the entries of the signal in NAME's output.
entries() {
    awk -v signal="$2" 'BEGIN { RS = "\n--\n\n"; ORS = "\n--\n\n" }
        index($0, "name: " signal "\n") == 1 { print }' "$scratch/$1.out"
}

entry() { printf 'name: %s\nobject: %s\nuserInfo: %s\n\n--\n\n' "$@"; }
ping_at() { entry org.example.Test.Ping "$1" '{ who = x; }'; }

start_bus open

# A signal seen again from the same object is shown once; from another object it is new.
if start_vorlane once; then
    ping
    ping
    ping /org/example/Other
    ping
    finish once
    expected=$(ping_at /org/example/Thing; ping_at /org/example/Other)
    actual=$(entries once org.example.Test.Ping)
    [[ "$actual" == "$expected" ]] || fail "shown once" "expected: $expected" "actual:   $actual"
fi

if start_vorlane all --all; then
    ping
    ping
    finish all
    expected=$(ping_at /org/example/Thing; ping_at /org/example/Thing)
    actual=$(entries all org.example.Test.Ping)
    [[ "$actual" == "$expected" ]] || fail "--all" "expected: $expected" "actual:   $actual"
fi

# The option in the user defaults, changed while vorlane runs.
plist() {
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
    printf '\t<key>dontPrintSameNotification</key>\n\t<%s/>\n</dict>\n</plist>\n' "$1"
}
plist false > "$defaults"
if start_vorlane option; then
    ping
    ping
    # The option changes only once both signals were read with it off.
    caught_up option
    plist true > "$defaults"
    ping
    ping /org/example/Other
    finish option
    expected=$(ping_at /org/example/Thing; ping_at /org/example/Thing; ping_at /org/example/Other)
    actual=$(entries option org.example.Test.Ping)
    [[ "$actual" == "$expected" ]] ||
        fail "dontPrintSameNotification read at each signal" "expected: $expected" "actual:   $actual"
fi
rm "$defaults"

# The filter: a part of the name in any case; the rest of the bus (the driver's signals
# about gdbus's connections, another interface) is left out.
if start_vorlane filter --filter EXAMPLE.test; then
    ping
    emit --object-path /org/other --signal org.other.Thing.Ping "'hello world'" 7
    finish filter
    expected=$(ping_at /org/example/Thing; entry org.example.Test.Done /done/$marker '(null)')
    actual=$(cat "$scratch/filter.out")
    [[ "$actual" == "$expected" ]] || fail "--filter" "expected: $expected" "actual:   $actual"
fi
if start_vorlane other_filter --filter other.thing; then
    emit --object-path /org/other --signal org.other.Thing.Ping "'hello world'" 7
    wait_for other_filter "--" # the marker does not pass this filter
    kill "$watcher"
    wait "$watcher"
    expected=$(entry org.other.Thing.Ping /org/other '{ arg0 = "hello world"; arg1 = 7; }')
    actual=$(cat "$scratch/other_filter.out")
    [[ "$actual" == "$expected" ]] || fail "--filter, arguments" "expected: $expected" "actual:   $actual"
fi

# bus_call METHOD ARGUMENT...: calls a method of the bus driver.
bus_call() {
    DBUS_SESSION_BUS_ADDRESS=$address gdbus call --session --dest org.freedesktop.DBus \
        --object-path /org/freedesktop/DBus --method "org.freedesktop.DBus.$@"
}

# unique_name_of PROCESS: the unique name of the process's connection to the bus.
unique_name_of() {
    local name
    for name in $(bus_call ListNames | grep -o "':[0-9.]*'" | tr -d "'"); do
        if [[ "$(bus_call GetConnectionUnixProcessID "$name" 2> /dev/null)" == "(uint32 $1,)" ]]; then
            echo "$name"
            return
        fi
    done
}

# What each bus lets vorlane see: a signal sent to another connection (unicast) needs
# monitoring, or eavesdropping where the bus's policy allows it; a broadcast one is always
# seen. dbus-daemon takes the eavesdrop rule whatever its policy, so the note is the same
# for the last two.
for row in "open|Monitoring the session bus: every signal|yes" \
    "eavesdrop_only|refuses monitoring: every broadcast signal is shown, but unicast|yes" \
    "broadcast_only|refuses monitoring: every broadcast signal is shown, but unicast|no"; do
    IFS='|' read -r config note unicast <<< "$row"
    start_bus "$config"
    name="coverage_$config"
    start_vorlane "$name" || continue
    # A connection that stays, to send a signal to: gdbus monitor, watching nothing.
    DBUS_SESSION_BUS_ADDRESS=$address gdbus monitor --session --dest org.example.Nobody \
        > /dev/null 2>&1 &
    receiver=$!
    for _ in $(seq 50); do
        target=$(unique_name_of "$receiver")
        [[ -n "$target" ]] && break
        sleep 0.1
    done
    ping
    emit --dest "$target" --object-path /org/example/Thing --signal org.example.Test.Private
    finish "$name"
    kill "$receiver"
    grep -qF "$note" "$scratch/$name.err" ||
        fail "$config: the note on what is missed" "$(cat "$scratch/$name.err")"
    [[ -n "$(entries "$name" org.example.Test.Ping)" ]] ||
        fail "$config: a broadcast signal is shown" "$(cat "$scratch/$name.out")"
    seen=no
    [[ -n "$(entries "$name" org.example.Test.Private)" ]] && seen=yes
    [[ "$seen" == "$unicast" ]] ||
        fail "$config: a unicast signal seen: $seen, expected $unicast" "$(cat "$scratch/$name.out")"
done

start_bus no_rules
output=$(DBUS_SESSION_BUS_ADDRESS=$address "$vorlane" --print 2>&1)
status=$?
[[ $status -eq 1 && "$output" == "vorlane: the session bus refuses to show its signals: "* ]] ||
    fail "a bus that refuses every rule" "status $status: $output"

# --system: the system bus's address, not the session bus's.
start_bus open
DBUS_SYSTEM_BUS_ADDRESS=$address "$vorlane" --print --system > "$scratch/system.out" \
    2> "$scratch/system.err" &
watcher=$!
for _ in $(seq 100); do
    grep -q '^vorlane: ' "$scratch/system.err" && break
    sleep 0.1
done
ping
finish system
grep -qF 'vorlane: Monitoring the system bus' "$scratch/system.err" ||
    fail "--system: the note names the system bus" "$(cat "$scratch/system.err")"
[[ "$(entries system org.example.Test.Ping)" == "$(ping_at /org/example/Thing)" ]] ||
    fail "--system: a signal on the system bus" "$(cat "$scratch/system.out")"

output=$(DBUS_SYSTEM_BUS_ADDRESS="unix:path=$scratch/no-bus" "$vorlane" --print --system 2>&1)
status=$?
[[ $status -eq 1 && "$output" == "vorlane: cannot connect to the system bus: "* ]] ||
    fail "--system without a system bus" "status $status: $output"

# The bus going away ends vorlane, saying so.
if start_vorlane closing; then
    kill "$bus"
    for _ in $(seq 100); do
        kill -0 "$watcher" 2> /dev/null || break
        sleep 0.1
    done
    wait "$watcher"
    status=$?
    [[ $status -eq 1 ]] && grep -q '^vorlane: the session bus closed the connection' "$scratch/closing.err" ||
        fail "the bus goes away" "status $status" "$(cat "$scratch/closing.err")"
fi

# The command line.
output=$("$vorlane" --help)
[[ $? -eq 0 && "$output" == "Usage: vorlane "* && "$output" == *dontPrintSameNotification* ]] ||
    fail "--help" "$output"
output=$("$vorlane" --bogus 2>&1)
status=$?
[[ $status -eq 2 && "$output" == "vorlane: unknown option --bogus"* ]] ||
    fail "an unknown option" "status $status: $output"
output=$(env -u DISPLAY -u WAYLAND_DISPLAY "$vorlane" 2>&1)
status=$?
[[ $status -eq 1 && "$output" == "vorlane: cannot open a display"* ]] ||
    fail "a window without a display" "status $status: $output"

if ((failures > 0)); then
    echo "$failures case(s) failed"
    exit 1
fi
echo "vorlane: every case passed"
