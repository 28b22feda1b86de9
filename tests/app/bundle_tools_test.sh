#!/usr/bin/env bash
# quorvik new and quorvik install: making a bundle, and the desktop entry that starts it.
# Usage: bundle_tools_test.sh QUORVIK
set -u
failures=0

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# Everything the tools could touch lies in the scratch folder.
export HOME=$scratch/home
export XDG_DATA_HOME=$scratch/data
export XDG_CONFIG_HOME=$scratch/config
export XDG_CACHE_HOME=$scratch/cache
export XDG_STATE_HOME=$scratch/state
export XDG_RUNTIME_DIR=$scratch/runtime
export XDG_DATA_DIRS=$scratch/data-dirs
export XDG_CONFIG_DIRS=$scratch/config-dirs
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
applications=$XDG_DATA_HOME/applications

# A copy of the executable in a folder whose name must be quoted on the Exec line.
mkdir -p "$scratch/the tools"
cp "$1" "$scratch/the tools/quorvik"
quorvik=$scratch/the\ tools/quorvik
exec_program='"'$scratch'/the tools/quorvik"'

# A stand-in for update-desktop-database that notes its arguments and answers a chosen
# status.
mkdir -p "$scratch/bin"
# shellcheck disable=SC2016  # the stand-in expands these itself
printf '#!/bin/sh\necho "$@" >> "%s/update.log"\nexit "${UPDATE_STATUS:-0}"\n' "$scratch" \
    > "$scratch/bin/update-desktop-database"
chmod +x "$scratch/bin/update-desktop-database"
export PATH=$scratch/bin:$PATH

fail() {  # fail NAME WHAT EXPECTED ACTUAL
    printf 'FAIL %s: %s\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3" "$4"
    failures=$((failures + 1))
}

# run COMMAND...: sets status, out and err.
run() {
    out=$("$@" 2> "$scratch/stderr")
    status=$?
    err=$(cat "$scratch/stderr")
}

# expect NAME STATUS STDOUT STDERR COMMAND...
expect() {
    local name=$1 want_status=$2 want_out=$3 want_err=$4
    shift 4
    run "$@"
    [[ $status -eq $want_status ]] || fail "$name" "exit status" "$want_status" "$status"
    [[ "$out" == "$want_out" ]] || fail "$name" "standard output" "$want_out" "$out"
    [[ "$err" == "$want_err" ]] || fail "$name" "standard error" "$want_err" "$err"
}

# expect_file NAME PATH CONTENTS
expect_file() {
    local actual
    actual=$(cat "$2" 2>&1)
    [[ "$actual" == "$3" ]] || fail "$1" "contents of $2" "$3" "$actual"
}

# --- quorvik new ---

programs=$scratch/programs/not/there/yet
bundle="$programs/My App 2.app"
expect "new makes the folders it needs" 0 "$bundle" "" \
    "$quorvik" new "My App 2" --folder "$programs"
script="$bundle/Contents/Resources/Scripts/main.scpt"
expect "the example script compiles" 0 "" "" \
    "$quorvik" script compile "$script" -o "$scratch/compiled.scpt"
expect "dorun sets up the menu bar item with the program's name" 0 \
    '{eventlist:{"run", "quit", "selectmenuitem"}, menubaritemtitle:"My App 2", menuitemlist:{"Say hello", "Say goodbye", "---separatorItem", "Reset counts"}}' \
    "" "$quorvik" script run "$script" dorun active current
expect "a chosen menu item counts in the store" 0 '{menubaritemtitle:"Say hello: 1"}' "" \
    "$quorvik" script run "$script" doselectmenuitem "Say hello" 1 active current
for key in "<key>CFBundleName</key><string>My App 2</string>" \
    "<key>CFBundleIdentifier</key><string>org.quorvik.My-App-2</string>" \
    "<key>CFBundleShortVersionString</key><string>1.0</string>" \
    "<key>CFBundleVersion</key><string>1</string>" \
    "<key>CFBundleURLName</key><string>org.quorvik.My-App-2</string>" \
    "<key>CFBundleURLSchemes</key><array><string>myapp2</string></array>"; do
    tr -d '\n\t' < "$bundle/Contents/Info.plist" | grep -qF "$key" ||
        fail "Info.plist of a new bundle" "to hold" "$key" "$(cat "$bundle/Contents/Info.plist")"
done
grep -q CFBundleDocumentTypes "$bundle/Contents/Info.plist" &&
    fail "Info.plist of a new bundle" "no document types" "" "CFBundleDocumentTypes"

before=$(cat "$script")
expect "new refuses an existing bundle" 1 "" "quorvik new: $bundle already exists" \
    "$quorvik" new "My App 2" --folder "$programs"
[[ "$(cat "$script")" == "$before" ]] || fail "new refuses an existing bundle" "script kept" \
    "unchanged" "changed"
touch "$programs/Plain.app"
expect "new refuses a file of the bundle's name" 1 "" \
    "quorvik new: $programs/Plain.app already exists" "$quorvik" new Plain --folder "$programs"

mkdir -p "$scratch/cwd"
listing() { find "$scratch/cwd" | sort; }
empty_listing=$(listing)
cd "$scratch/cwd" || exit 1
while IFS='|' read -r name message; do
    expect "new refuses the name '$name'" 1 "" "quorvik new: $message" "$quorvik" new "$name"
done <<'EOF'
|the name is empty
.|the name cannot be "." or ".."
..|the name cannot be "." or ".."
a/b|the name cannot contain "/"
/|the name cannot contain "/"
EOF
[[ "$(listing)" == "$empty_listing" ]] || fail "refused names" "nothing written" \
    "$empty_listing" "$(listing)"

expect "--identifier, in the current folder, and -- before a name with a dash" 0 \
    "$scratch/cwd/-Clock.app" "" "$quorvik" new --identifier com.example.clock -- -Clock
cd "$scratch" || exit 1

while IFS='|' read -r name arguments; do
    # shellcheck disable=SC2086
    run "$quorvik" new $arguments
    [[ $status -eq 2 && "$err" == *"usage: quorvik new NAME"* ]] ||
        fail "usage error: $name" "status 2 and the usage" "2" "$status: $err"
done <<'EOF'
no name|
two names|a b
--folder without a value|a --folder
--identifier without a value|a --identifier
an unknown option|a --colour
EOF

tr -d '\n\t' < "$scratch/cwd/-Clock.app/Contents/Info.plist" |
    grep -qF "<key>CFBundleIdentifier</key><string>com.example.clock</string>" ||
    fail "--identifier" "Info.plist holds" "com.example.clock" \
        "$(cat "$scratch/cwd/-Clock.app/Contents/Info.plist")"

# A name with quotes, a backslash and a line break: the title in the script stays one
# string, and the scheme keeps the letters and digits.
odd_name=$'Say "hi"\\\n2day'
odd_bundle="$scratch/odd/$odd_name.app"
expect "new takes a name with quotes and a line break" 0 "$odd_bundle" "" \
    "$quorvik" new "$odd_name" --folder "$scratch/odd"
expect "the title keeps the name" 0 \
    '{eventlist:{"run", "quit", "selectmenuitem"}, menubaritemtitle:"Say \"hi\"\\\n2day", menuitemlist:{"Say hello", "Say goodbye", "---separatorItem", "Reset counts"}}' \
    "" "$quorvik" script run "$odd_bundle/Contents/Resources/Scripts/main.scpt" dorun a c
grep -qF "<string>sayhi2day</string>" "$odd_bundle/Contents/Info.plist" ||
    fail "scheme of an odd name" "Info.plist holds" "sayhi2day" "$(cat "$odd_bundle/Contents/Info.plist")"
expect "a name without letters gets a scheme that starts with one" 0 "$scratch/odd/2048.app" "" \
    "$quorvik" new 2048 --folder "$scratch/odd"
grep -qF "<string>app2048</string>" "$scratch/odd/2048.app/Contents/Info.plist" ||
    fail "scheme of 2048" "Info.plist holds" "app2048" \
        "$(cat "$scratch/odd/2048.app/Contents/Info.plist")"

# --- quorvik install ---

pay_folder="$scratch/my programs"
pay="$pay_folder/Pay \$5 100%.app"
# shellcheck disable=SC2016  # a name with a literal "$"
expect "new for the install checks" 0 "$pay" "" "$quorvik" new 'Pay $5 100%' --folder "$pay_folder"
entry=$applications/org.quorvik.Pay--5-100-.desktop
rm -f "$scratch/update.log"
expect "install writes the entry and names it" 0 "$entry" "" "$quorvik" install "$pay"
# Exec: the path in double quotes with "$" escaped, the escape's backslash doubled as in
# every string value, "%" doubled.
expect_file "the entry of a bundle with a space, \$ and % in its path" "$entry" "[Desktop Entry]
Type=Application
Name=Pay \$5 100%
Exec=$exec_program run \"$pay_folder/Pay \\\\\$5 100%%.app\" %U
NoDisplay=false
Terminal=false
StartupNotify=false
MimeType=x-scheme-handler/pay5100;
X-Quorvik-Bundle=$pay"
expect_file "update-desktop-database runs on the folder" "$scratch/update.log" "$applications"

expect "install of the same bundle replaces its entry" 0 "$entry" "" \
    "$quorvik" install "$pay_folder/./Pay \$5 100%.app/"
[[ $(find "$applications" -type f | wc -l) -eq 1 ]] ||
    fail "reinstall" "one entry" 1 "$(find "$applications" -type f)"

expect "uninstall removes the entry" 0 "$entry" "" "$quorvik" install "$pay" --uninstall
[[ -e "$entry" ]] && fail "uninstall" "entry gone" "no file" "$entry"
expect "uninstall without an entry fails" 1 "" \
    "quorvik install: no desktop entry of $pay in $applications" \
    "$quorvik" install --uninstall "$pay"

# A hand-made Info.plist: document types, schemes to tidy, a name with a line break, an
# identifier that would climb out of the folder.
fixture="$scratch/Fixture.app"
mkdir -p "$fixture/Contents"
cat > "$fixture/Contents/Info.plist" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>CFBundleIdentifier</key><string>../../escape</string>
	<key>CFBundleName</key><string> Two
Lines\</string>
	<key>CFBundleURLTypes</key>
	<array>
		<dict><key>CFBundleURLSchemes</key>
			<array><string>Fix</string><string>bad scheme</string><string>fix</string></array>
		</dict>
	</array>
	<key>CFBundleDocumentTypes</key>
	<array>
		<dict><key>CFBundleTypeMIMETypes</key>
			<array><string>Text/Calendar</string><string>text/plain; charset=utf-8</string></array>
		</dict>
	</array>
</dict>
</plist>
EOF
fixture_entry=$applications/..-..-escape.desktop
expect "install tidies what the desktop could not use" 0 "$fixture_entry" \
    'quorvik install: leaving out the URL scheme "bad scheme": it is no scheme
quorvik install: leaving out the document type "text/plain; charset=utf-8": it is no MIME type' \
    "$quorvik" install "$fixture"
expect_file "the entry of the hand-made bundle" "$fixture_entry" "[Desktop Entry]
Type=Application
Name=\\sTwo\\nLines\\\\
Exec=$exec_program run $fixture %U
NoDisplay=false
Terminal=false
StartupNotify=false
MimeType=x-scheme-handler/fix;text/calendar;
X-Quorvik-Bundle=$fixture"

# The entry of a bundle that was deleted is found by its X-Quorvik-Bundle line.
mv "$fixture" "$scratch/Moved.app"
expect "uninstall of a deleted bundle" 0 "$fixture_entry" "" \
    "$quorvik" install --uninstall "$fixture"
expect "uninstall of a deleted bundle without entries" 1 "" \
    "quorvik install: $fixture is no bundle folder, and no desktop entry in $applications names it" \
    "$quorvik" install --uninstall "$fixture"

expect "install refuses what is no bundle" 1 "" "quorvik install: $scratch/none.app is no bundle folder" \
    "$quorvik" install "$scratch/none.app"
mkdir -p "$scratch/Array.app/Contents"
printf '<plist version="1.0"><array/></plist>' > "$scratch/Array.app/Contents/Info.plist"
run "$quorvik" install "$scratch/Array.app"
[[ $status -eq 1 && "$err" == "quorvik install: "*"no dictionary" ]] ||
    fail "install refuses a broken Info.plist" "status 1, readBundle's message" 1 "$status: $err"

clock_entry=$HOME/.local/share/applications/com.example.clock.desktop
expect "a relative XDG_DATA_HOME is passed over" 0 "$clock_entry" "" \
    env XDG_DATA_HOME=relative "$quorvik" install "$scratch/cwd/-Clock.app"
expect "a failing update-desktop-database is reported" 0 "$clock_entry" \
    "quorvik install: update-desktop-database $HOME/.local/share/applications failed (exit status 3); the desktop sees the change when it next reads the folder" \
    env XDG_DATA_HOME= UPDATE_STATUS=3 "$quorvik" install "$scratch/cwd/-Clock.app"
expect "a missing update-desktop-database is reported" 0 "$clock_entry" \
    "quorvik install: update-desktop-database is not installed; the desktop sees the change when it next reads $HOME/.local/share/applications" \
    env -u XDG_DATA_HOME PATH="$scratch/nothing" "$quorvik" install "$scratch/cwd/-Clock.app"
expect "no home folder" 1 "" "quorvik install: cannot find the home folder: HOME is not an absolute path" \
    env -u XDG_DATA_HOME -u HOME "$quorvik" install "$scratch/cwd/-Clock.app"

while IFS='|' read -r name arguments; do
    # shellcheck disable=SC2086
    run "$quorvik" install $arguments
    [[ $status -eq 2 && "$err" == *"usage: quorvik install BUNDLE"* ]] ||
        fail "usage error: $name" "status 2 and the usage" "2" "$status: $err"
done <<'EOF'
no bundle|
no bundle, only --uninstall|--uninstall
two bundles|a b
an unknown option|a --remove
EOF

# When GLib's launcher is installed, it must read the Exec line back into the very bundle
# path, whatever characters the path holds. A stand-in takes the program's place and writes
# down its arguments.
if command -v gio > /dev/null; then
    odd_entry=$applications/org.quorvik.Say--hi---2day.desktop
    expect "install of a bundle with quotes and a line break in its path" 0 "$odd_entry" "" \
        "$quorvik" install "$odd_bundle"
    # shellcheck disable=SC2016  # the stand-in expands these itself
    printf '#!/bin/sh\nfor a in "$@"; do printf "[%%s]\\n" "$a"; done > "$1.tmp"\nmv "$1.tmp" "$1"\n' \
        > "$scratch/print-arguments"
    chmod +x "$scratch/print-arguments"
    launched=$scratch/launched
    sed "s|^Exec=$exec_program run|Exec=$scratch/print-arguments $launched|" "$odd_entry" \
        > "$scratch/launch.desktop"
    gio launch "$scratch/launch.desktop" "sayhi2day://a%20b" 2> "$scratch/gio.err"
    for _ in $(seq 50); do [[ -e $launched ]] && break; sleep 0.1; done
    expect_file "GLib reads the Exec line back" "$launched" "[$launched]
[$odd_bundle]
[sayhi2day://a%20b]"
fi

# When the desktop's own checker is installed, every entry written must pass it.
if command -v desktop-file-validate > /dev/null; then
    "$quorvik" install "$pay" > /dev/null 2>&1
    for written in "$entry" "$clock_entry"; do
        run desktop-file-validate "$written"
        [[ $status -eq 0 && -z "$out" ]] || fail "desktop-file-validate" "$written" "" "$out"
    done
fi

if [[ $failures -ne 0 ]]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
