#!/usr/bin/env bash
# A bundle on a real X11 desktop (Xvfb and a private session bus): its hot key runs from
# the keyboard and from `quorvik hotkey`, and its synthetic keys, pointer move and click
# reach a window as the user's would. xev plays the focused window.
# Usage: run_with_xvfb.sh desktop_input_test.sh QUORVIK
set -u
quorvik=$1
failures=0
fail() {
    printf 'FAIL %s\n' "$1"
    shift
    printf '  %s\n' "$@"
    failures=$((failures + 1))
}

for tool in xdotool xev dbus-run-session; do
    command -v "$tool" > /dev/null || { echo "desktop_input_test.sh: $tool is missing" >&2; exit 1; }
done

scratch=$(mktemp -d)
trap 'kill $(jobs -p) 2> /dev/null; rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config"
mkdir -p "$HOME"

bundle="$scratch/Tray.app"
mkdir -p "$bundle/Contents/Resources/Scripts"
cat > "$bundle/Contents/Info.plist" <<'PLIST'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>CFBundleName</key><string>Tray</string>
    <key>CFBundleIdentifier</key><string>org.quorvik.tests.Tray</string>
</dict>
</plist>
PLIST
cat > "$bundle/Contents/Resources/Scripts/main.scpt" <<'SCRIPT'
property presses : 0
on dorun(a, b)
    «event DebugLog» "ready"
    return {menubaritemtitle:"Tray", hotkeylist:{{name:"Go", keychar:"k", modifierkeylist:{"control", "option"}}, {name:"Type", keycode:17, modifierkeylist:{"command", "shift"}}}}
end dorun
on dohotkeygo(a, b)
    set presses to presses + 1
    «event DebugLog» "hot key Go " & presses
end dohotkeygo
on dohotkeytype(a, b)
    «event PostKeyE» {keychar:"q"}
    «event PostKeyE» {keycode:13, modifierkeylist:{"shift"}}
    «event PostClck» {button:"right", x:150, y:160, presssec:0}
    «event PostMove» {123, 234}
    «event DebugLog» "typed"
end dohotkeytype
SCRIPT

cat > "$scratch/session.sh" <<SESSION
set -u
wait_for() {  # wait_for FILE PATTERN: up to ten seconds
    for _ in \$(seq 200); do grep -q "\$2" "\$1" 2> /dev/null && return 0; sleep 0.05; done
    return 1
}
# The window that keys and clicks go to, at the top-left corner of the screen.
stdbuf -oL xev -geometry 400x400+0+0 -name target -event keyboard -event button \
    > "$scratch/xev.out" 2>&1 &
for _ in \$(seq 100); do
    window=\$(xdotool search --name '^target\$' 2> /dev/null | head -1)
    [[ -n "\$window" ]] && break
    sleep 0.05
done
xdotool windowfocus --sync "\$window"

"$quorvik" run "$bundle" > "$scratch/tray.out" 2> "$scratch/tray.err" &
tray=\$!
wait_for "$scratch/tray.err" "ready" || echo "the program did not start"
sleep 0.3
xdotool key ctrl+alt+k
wait_for "$scratch/tray.err" "hot key Go 1"
# With Num Lock on the grab still matches.
xdotool key Num_Lock
xdotool key ctrl+alt+k
wait_for "$scratch/tray.err" "hot key Go 2"
xdotool key Num_Lock
"$quorvik" hotkey "$bundle" Go > "$scratch/hotkey.out" 2>&1 || echo "quorvik hotkey failed" >> "$scratch/hotkey.out"
wait_for "$scratch/tray.err" "hot key Go 3"
# What the window saw of the hot keys' presses is not the script's typing.
wc -l < "$scratch/xev.out" > "$scratch/xev.mark"
"$quorvik" hotkey "$bundle" Type >> "$scratch/hotkey.out" 2>&1
wait_for "$scratch/tray.err" "typed"
wait_for "$scratch/xev.out" "ButtonRelease"
xdotool getmouselocation > "$scratch/pointer.out"
kill -TERM \$tray
wait \$tray
SESSION
dbus-run-session -- bash "$scratch/session.sh"

for line in "hot key Go 1" "hot key Go 2" "hot key Go 3" "typed"; do
    grep -q "$line" "$scratch/tray.err" || fail "the program logs: $line" "$(cat "$scratch/tray.err")"
done
[[ ! -s "$scratch/hotkey.out" ]] || fail "quorvik hotkey" "$(cat "$scratch/hotkey.out")"

# What reached the window: q, then Shift down, W, Shift up.
tail -n +"$(($(cat "$scratch/xev.mark") + 1))" "$scratch/xev.out" > "$scratch/typed.out"
typed=$(grep -o 'keysym 0x[0-9a-f]*, [A-Za-z_]*' "$scratch/typed.out" | sed 's/.*, //' | tr '\n' ' ')
expected_keys="q q Shift_L W W Shift_L "
[[ "$typed" == "$expected_keys" ]] ||
    fail "the keys typed into the focused window" "expected: $expected_keys" "actual:   $typed"
grep -A3 "^KeyRelease" "$scratch/typed.out" | tail -4 | grep -q "Shift_L" ||
    fail "Shift is released last" "$(cat "$scratch/typed.out")"

# The right click at 150,160, inside the window at the screen's corner.
clicks=$(grep -A3 "^Button" "$scratch/xev.out" | grep -o '^Button[A-Za-z]*\|(150,160)\|button 3' | tr '\n' ' ')
[[ "$clicks" == "ButtonPress (150,160) button 3 ButtonRelease (150,160) button 3 " ]] ||
    fail "the click where asked" "$clicks" "$(cat "$scratch/xev.out")"

grep -q "^x:123 y:234 " "$scratch/pointer.out" ||
    fail "the pointer moved to 123,234" "$(cat "$scratch/pointer.out")"

if [[ $failures -ne 0 ]]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
