#!/usr/bin/env bash
# A bundle that subscribes to a session-bus signal, watches a folder and two keys of the
# system's dynamic store, run headless under a private session bus (and without a system
# bus): what its handlers are given. With a display (run through run_with_xvfb.sh) the same
# bundle runs on the desktop backend under a window manager, where switching windows
# delivers NSWorkspaceDidActivateApplicationNotification; and vorlane --print shows the
# signal.
# Usage: [run_with_xvfb.sh] system_events_test.sh QUORVIK VORLANE
set -u
quorvik=$1
vorlane=$2
failures=0
fail() {
    printf 'FAIL %s\n' "$1"
    shift
    printf '  %s\n' "$@"
    failures=$((failures + 1))
}

scratch=$(mktemp -d)
trap 'kill $(jobs -p) 2> /dev/null; rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config"
mkdir -p "$HOME" "$scratch/watched"
# No system bus: the dynamic store is read from the system directly.
export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$scratch/no-system-bus"

bundle="$scratch/Events.app"
mkdir -p "$bundle/Contents/Resources/Scripts"
cat > "$bundle/Contents/Info.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>CFBundleName</key><string>Events</string>
    <key>CFBundleIdentifier</key><string>org.quorvik.tests.Events</string>
</dict>
</plist>
PLIST
cat > "$bundle/Contents/Resources/Scripts/main.scpt" <<SCRIPT
on dorun(a, b)
    «event DebugLog» "ready"
    return {menubaritemtitle:"Events", nsdistributednotificationlist:{"org.example.Test.Ping"}, fseventfolderlist:{"$scratch/watched"}, scnotificationlist:{"Setup:/System", "State:/Network/Global/IPv4"}, runscnotificationhandler:1, nsworkspacenotificationlist:{"NSWorkspaceDidActivateApplicationNotification"}}
end dorun
on doorg_example_Test_Ping(|name|, object, info, a, b)
    «event DebugLog» "signal " & |name| & " " & object & " who=" & (who of info)
end doorg_example_Test_Ping
on dofsevent(folders, a, b)
    «event DebugLog» "folders " & (count of folders) & " " & (item 1 of folders)
end dofsevent
on doSetup__System(value, a, b)
    «event DebugLog» "host " & (HostName of value)
end doSetup__System
on doState__Network_Global_IPv4(value, a, b)
    if value is missing value then
        «event DebugLog» "route none"
    else
        «event DebugLog» "route " & (PrimaryInterface of value)
    end if
end doState__Network_Global_IPv4
on doNSWorkspaceDidActivateApplicationNotification(|name|, object, info, a, b)
    «event DebugLog» "activated " & (processIdentifier of info)
end doNSWorkspaceDidActivateApplicationNotification
SCRIPT

expected_route=$(ip -4 route show default 2> /dev/null | sort -t' ' -k9n | awk '/^default/ {for (i = 1; i < NF; i++) if ($i == "dev") {print $(i + 1); exit}}')
[[ -n "$expected_route" ]] || expected_route=none

cat > "$scratch/session.sh" <<SESSION
set -u
wait_for() {  # wait_for FILE PATTERN [TENTHS]
    for _ in \$(seq \${3:-100}); do grep -q "\$2" "\$1" 2> /dev/null && return 0; sleep 0.1; done
    return 1
}
"$vorlane" --print > "$scratch/vorlane.out" 2>&1 &
mkfifo "$scratch/input"
sleep 60 3> "$scratch/input" > /dev/null 2>&1 &
"$quorvik" run --headless "$bundle" < "$scratch/input" > "$scratch/headless.out" 2>&1 &
program=\$!
wait_for "$scratch/headless.out" "log ready"
sleep 0.5
gdbus emit --session --object-path /org/example/Thing --signal org.example.Test.Ping "{'who': <'x'>}" > /dev/null
touch "$scratch/watched/one" "$scratch/watched/two" "$scratch/watched/three"
wait_for "$scratch/headless.out" "log folders" 25
sleep 1.5
kill -TERM \$program
wait \$program
SESSION
dbus-run-session -- bash "$scratch/session.sh" 2> /dev/null

# check_handlers WHERE LOG: the lines the handlers logged (without their prefixes).
check_handlers() {
    local where=$1 log=$2
    for line in "signal org.example.Test.Ping /org/example/Thing who=x" "host $(hostname)" \
        "route $expected_route" "folders 1 $scratch/watched"; do
        grep -qxF "$line" <<< "$log" || fail "$where: $line" "$log"
    done
    local runs
    runs=$(grep -c "^folders" <<< "$log")
    ((runs >= 1 && runs <= 2)) || fail "$where: three files at once make one or two dofsevent runs" "$log"
}
check_handlers headless "$(sed -n 's/^log //p' "$scratch/headless.out")"
grep -q "^name: org.example.Test.Ping$" "$scratch/vorlane.out" ||
    fail "vorlane --print shows the signal" "$(cat "$scratch/vorlane.out")"

if [[ -n "${DISPLAY:-}" ]] && command -v xfwm4 > /dev/null; then
    cat > "$scratch/desktop.sh" <<SESSION
set -u
wait_for() {
    for _ in \$(seq 100); do grep -q "\$2" "\$1" 2> /dev/null && return 0; sleep 0.1; done
    return 1
}
xfwm4 > /dev/null 2>&1 &
sleep 1
xev -name one > /dev/null 2>&1 &
xev -name two > /dev/null 2>&1 &
sleep 1
"$quorvik" run "$bundle" > /dev/null 2> "$scratch/desktop.err" &
program=\$!
wait_for "$scratch/desktop.err" "ready"
sleep 0.5
gdbus emit --session --object-path /org/example/Thing --signal org.example.Test.Ping "{'who': <'x'>}" > /dev/null
rm -f "$scratch/watched"/*
touch "$scratch/watched/four" "$scratch/watched/five" "$scratch/watched/six"
wait_for "$scratch/desktop.err" "folders"
sleep 1.5
xdotool search --name '^one\$' windowactivate --sync > /dev/null 2>&1
xdotool search --name '^two\$' windowactivate --sync > /dev/null 2>&1
wait_for "$scratch/desktop.err" "activated"
sleep 0.5
kill -TERM \$program
wait \$program
SESSION
    dbus-run-session -- bash "$scratch/desktop.sh" 2> /dev/null
    grep -q "activated [0-9]" "$scratch/desktop.err" ||
        fail "desktop: switching windows runs the activation handler" "$(cat "$scratch/desktop.err")"
    check_handlers desktop "$(sed -n 's/^quorvik\[[0-9]*\]: //p' "$scratch/desktop.err")"
fi

if [[ $failures -ne 0 ]]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
