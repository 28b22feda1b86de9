#!/usr/bin/env bash
# quorvik run: a bundle on the headless console, its start-up, requests, quitting, the state
# it keeps across launches, and (under a private session bus) one instance per bundle with
# launches, URLs and services handed to it.
# Usage: run_tool_test.sh QUORVIK
set -u
quorvik=$1
failures=0
fail() {
    printf 'FAIL %s\n' "$1"
    shift
    printf '  %s\n' "$@"
    failures=$((failures + 1))
}

scratch=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config"
mkdir -p "$HOME"

bundle="$scratch/Tester.app"
mkdir -p "$bundle/Contents/Resources/Scripts"
cat > "$bundle/Contents/Info.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>CFBundleName</key><string>Tester</string>
    <key>CFBundleIdentifier</key><string>org.quorvik.tests.Tester</string>
    <key>CFBundleURLTypes</key>
    <array><dict><key>CFBundleURLSchemes</key><array><string>tester</string></array></dict></array>
</dict>
</plist>
PLIST
cat > "$bundle/Contents/Resources/Scripts/main.scpt" <<'SCRIPT'
property launches : 0
on dorun(a, b)
    set launches to launches + 1
    set n to «event DictGetV» {"counts", "launches", 0}
    «event DictSetV» {"counts", "launches", n + 1}
    «event DictSetV» {"temp", "x", 1}
    «event DebugLog» "launch " & launches & ", stored " & (n + 1)
    return {hotkeylist:{{name:"Go", keychar:"k", modifierkeylist:{"control", "option"}}}}
end dorun
on dohotkeygo(a, b)
    «event DebugLog» "hot key Go"
    «event PostKeyE» {keychar:"q", modifierkeylist:{"shift"}}
    «event PostMove» {123, 234}
    «event PostClck» {x:5, y:6, presssec:0, button:"right"}
end dohotkeygo
on dorunwithnoservicenoopenfilenoopenurl(a, b)
    «event DebugLog» "nothing was opened"
end dorunwithnoservicenoopenfilenoopenurl
on doopenurl(u, a, b)
    «event DebugLog» "opened " & u
end doopenurl
on doopenfile(paths, a, b)
    «event DebugLog» "files " & (count of paths)
end doopenfile
on doreopen(a, b)
    «event DebugLog» "reopened"
end doreopen
on dotextservice(t, a, b)
    return {replacestring:"[" & t & "]"}
end dotextservice
on doquit(a, b)
    «event DebugLog» "bye"
end doquit
SCRIPT

# Runs the program without a session bus, feeding it the commands; prints its output
# without the note about the bus.
run_headless() {
    printf '%s\n' "$@" | env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY \
        "$quorvik" run --headless "$bundle" 2>&1 | grep -v '^note '
}

expected="start Tester
log launch 1, stored 1
log opened tester://hello
service replace [some text]
log files 1
log reopened
error unknown command or wrong arguments: bogus (type help)
log hot key Go
input key 56 down
input key 12 down
input key 12 up
input key 56 up
input move 123 234
input click right press at 5 6 count 1
input click right release at 5 6
error no hot key registered with the name Nope
log bye
end Tester"
actual=$(run_headless "open-url tester://hello" "service text \"some text\"" \
    "open $scratch /nonexistent" reopen bogus "hotkey Go" "hotkey Nope" quit)
[[ "$actual" == "$expected" ]] || fail "console commands" "expected: $expected" "actual:   $actual"

expected="start Tester
log launch 2, stored 2
log bye
end Tester"
actual=$(run_headless quit)
[[ "$actual" == "$expected" ]] || fail "the property and the store survive a restart" \
    "expected: $expected" "actual:   $actual"
grep -q '<key>temp</key>' "$XDG_CONFIG_HOME/quorvik/org.quorvik.tests.Tester.plist" &&
    fail "temporary tables are not saved"

# An executable placed in the bundle's Contents/Linux runs that bundle.
mkdir -p "$bundle/Contents/Linux"
cp "$quorvik" "$bundle/Contents/Linux/Tester"
actual=$(printf 'quit\n' | env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY \
    "$bundle/Contents/Linux/Tester" --headless 2>&1 | grep -v '^note ' | head -2)
[[ "$actual" == "start Tester"$'\n'"log launch 3, stored 3" ]] ||
    fail "an executable inside the bundle runs it" "$actual"
rm -r "$bundle/Contents/Linux"

# Without a request the launch check event follows 0.4 s after launch; the end of the
# input does not end the program, SIGTERM does, by the same way out as quit.
output="$scratch/plain.out"
env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY "$quorvik" run --headless "$bundle" \
    < /dev/null > "$output" 2>&1 &
program=$!
for _ in $(seq 100); do grep -q "nothing was opened" "$output" && break; sleep 0.05; done
kill -TERM $program
wait $program || fail "SIGTERM ends the program normally" "status $?"
grep -q "^log nothing was opened$" "$output" || fail "the launch check event" "$(cat "$output")"
tail -2 "$output" | tr '\n' '|' | grep -q "^log bye|end Tester|$" ||
    fail "SIGTERM runs the quit handler" "$(cat "$output")"

# A URL given at launch is a request: no launch check event.
output="$scratch/url.out"
env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY "$quorvik" run --headless "$bundle" tester://at-launch \
    < /dev/null > "$output" 2>&1 &
program=$!
sleep 0.8
kill -TERM $program
wait $program
grep -q "^log opened tester://at-launch$" "$output" || fail "a URL at launch" "$(cat "$output")"
grep -q "nothing was opened" "$output" && fail "a URL at launch suppresses the check event"

# A kill at any moment, in the middle of saving too, leaves the script file and the store
# whole: each is the old file or the new one, and the next launch reads both without a
# complaint.
for delay in 0 0.005 0.01 0.015 0.02 0.025 0.03 0.035 0.04 0.05 0.06 0.08; do
    printf 'quit\n' | env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY \
        "$quorvik" run --headless "$bundle" > /dev/null 2>&1 &
    program=$!
    sleep "$delay"
    kill -KILL $program 2> /dev/null
    wait $program 2> /dev/null
done
actual=$(run_headless quit)
[[ "$actual" =~ ^"start Tester"$'\n'"log launch "[0-9]+", stored "[0-9]+$'\n'"log bye"$'\n'"end Tester"$ ]] ||
    fail "killed launches leave the script and the store whole" "$actual"

# One instance per bundle, under a private session bus.
if command -v dbus-run-session > /dev/null; then
    cat > "$scratch/instance.sh" <<SESSION
set -u
mkfifo "$scratch/input"
# Holds the pipe open for writing, so the first launch reads no end of input; its output
# goes nowhere, so that CTest does not wait for it after the test.
sleep 60 3> "$scratch/input" > /dev/null 2>&1 &
holder=\$!
"$quorvik" run --headless "$bundle" < "$scratch/input" > "$scratch/first.out" 2>&1 &
first=\$!
for _ in \$(seq 100); do grep -q "^log launch" "$scratch/first.out" && break; sleep 0.05; done
"$quorvik" run "$bundle" tester://second || echo "second launch failed"
"$quorvik" run "$bundle" || echo "third launch failed"
printf 'replace this' | "$quorvik" service "$bundle" --text > "$scratch/service.out"
"$quorvik" hotkey "$bundle" Go || echo "hotkey failed"
"$quorvik" hotkey "$bundle" Nope 2> "$scratch/hotkey.err" && echo "an unknown hot key fired"
for _ in \$(seq 100); do grep -q "^log reopened" "$scratch/first.out" && break; sleep 0.05; done
kill -TERM \$first
wait \$first
kill \$holder 2> /dev/null
SESSION
    dbus-run-session -- bash "$scratch/instance.sh" 2> /dev/null
    grep -q "^note" "$scratch/first.out" && fail "the first launch owns the bus name" "$(cat "$scratch/first.out")"
    for line in "log opened tester://second" "log reopened" "log bye"; do
        grep -qx "$line" "$scratch/first.out" || fail "single instance: $line" "$(cat "$scratch/first.out")"
    done
    grep -qx "log hot key Go" "$scratch/first.out" ||
        fail "quorvik hotkey runs the hot key's handler" "$(cat "$scratch/first.out")"
    [[ "$(cat "$scratch/hotkey.err")" == "quorvik hotkey: the program has no hot key named Nope" ]] ||
        fail "quorvik hotkey with an unknown name" "$(cat "$scratch/hotkey.err")"
    [[ "$(cat "$scratch/service.out")" == "[replace this]" ]] ||
        fail "a service through the bus answers the replacement" "$(cat "$scratch/service.out")"
fi

if [[ $failures -ne 0 ]]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
