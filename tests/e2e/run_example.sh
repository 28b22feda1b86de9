#!/usr/bin/env bash
# Runs an example bundle (a copy of it) on the headless console with the commands of a
# .commands file and compares what it prints with the .expected file beside it. Each
# .commands file may be run several times in a row (launches), separated by "--- launch".
# The copy's path is printed as BUNDLE, and the date of an "add timer" line as DATE.
# Usage: run_example.sh QUORVIK BUNDLE CASE  (CASE: path without .commands/.expected)
set -u
quorvik=$1 bundle=$2 case=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config"
cp -R "$bundle" "$scratch/"
copy="$scratch/$(basename "$bundle")"

actual="$scratch/actual"
: > "$actual"
launch=""
flush() {
    printf '%s' "$launch" | env -u DBUS_SESSION_BUS_ADDRESS -u DISPLAY \
        "$quorvik" run --headless "$copy" 2>&1 | grep -v '^note ' |
        sed -e "s|$copy|BUNDLE|g" \
            -e 's/^log add timer [0-9-]* [0-9:]* +0000$/log add timer DATE/' >> "$actual"
    launch=""
}
while IFS= read -r line; do
    if [[ "$line" == "--- launch" ]]; then
        flush
        echo "--- launch" >> "$actual"
    else
        launch+="$line"$'\n'
    fi
done < "$case.commands"
flush

if ! diff -u "$case.expected" "$actual"; then
    echo "FAIL $(basename "$case")"
    exit 1
fi
echo "ok $(basename "$case")"
