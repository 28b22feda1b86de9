#!/usr/bin/env bash
# quorvik script: run, compile, decompile and --persist, as script authors use them.
# Usage: script_tool_test.sh QUORVIK
set -u
quorvik=$1
failures=0

expect() {  # expect NAME EXPECTED_STATUS EXPECTED_OUTPUT COMMAND...
    local name=$1 status=$2 expected=$3
    shift 3
    local actual
    actual=$("$@" 2>&1)
    local actual_status=$?
    if [[ $actual_status -ne $status || "$actual" != "$expected" ]]; then
        printf 'FAIL %s\n  expected (%s): %s\n  actual   (%s): %s\n' \
            "$name" "$status" "$expected" "$actual_status" "$actual"
        failures=$((failures + 1))
    fi
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

expect "run -e" 0 '{3, "ab"}' "$quorvik" script run -e '{1 + 2, "a" & "b"}'

printf 'on greet(who, mark)\n    return "Hello, " & who & mark\nend greet\n' > "$scratch/greet.applescript"
expect "a handler with text arguments" 0 '"Hello, World!"' \
    "$quorvik" script run "$scratch/greet.applescript" greet World '!'
expect "a missing handler" 1 \
    "$scratch/greet.applescript:1:1: error -1708: The AppleEvent was not handled by any handler." \
    "$quorvik" script run "$scratch/greet.applescript" wave

expect "store commands reach the named value store" 0 '{7, "d", {"A", "b"}}' \
    "$quorvik" script run -e '«event DictSetV» {"t", "k", 7}
«event DictSetV» {"t", "b", 1}
«event DictSetV» {"t", "A", 2}
«event DictDelV» {"t", "k"}
{(«event DictGetV» {"t", "b"}) + 6, «event DictGetV» {"t", "k", "d"}, «event DictAKey» {"t", "caseInsensitiveCompare"}}'
expect "the log command writes to standard error" 0 '{1, "a"}' \
    "$quorvik" script run -e '«event DebugLog» {1, "a"}'
expect "a handler runs another through the program, and a record applies at once" 0 5 \
    "$quorvik" script run -e 'on dohandlerremember(request, activeApp, currentApp)
    «event DictSetV» {"t", "seen", n of request}
end dohandlerremember
«event QvIkRunH» {Handler:"Remember", n:5}
«event QVIKHndl» {debuglog:0}
«event DebugLog» "not written while debug logging is off"
«event Sleep___» 0.01
«event DictGetV» {"t", "seen"}'
expect "application commands" 0 '{missing value, record, true}' \
    "$quorvik" script run -e 'set current to «event InfoTApp»
«event App_ActP» "LSUIElement"
«event App_Util» {"activate", 1}
{«event InfoAApp», class of current, processorCount of current > 0}'
expect "command events of families not built are not handled" 1 \
    "-e:1:1: error -1708: The AppleEvent was not handled by any handler." \
    "$quorvik" script run -e '«event NoneNone» 1'

counter='property counter : 0
set counter to counter + 1
counter
'
printf '%s' "$counter" > "$scratch/counter.applescript"
expect "--persist counts up: first run" 0 1 \
    "$quorvik" script run "$scratch/counter.applescript" --persist
expect "--persist counts up: second run" 0 2 \
    "$quorvik" script run "$scratch/counter.applescript" --persist
expect "without --persist the state stays" 0 3 \
    "$quorvik" script run "$scratch/counter.applescript"
expect "the file still begins with its source" 0 "${counter%$'\n'}" \
    head -c ${#counter} "$scratch/counter.applescript"
expect "decompile gives the source" 0 "${counter%$'\n'}" \
    "$quorvik" script decompile "$scratch/counter.applescript"

expect "compile stores the initial state" 0 "" \
    "$quorvik" script compile "$scratch/counter.applescript" -o "$scratch/compiled.scpt"
expect "a compiled script starts from its initial state" 0 1 \
    "$quorvik" script run "$scratch/compiled.scpt"

printf 'set x to (1 +\n' > "$scratch/broken.applescript"
expect "compile reports a syntax error with its place" 1 \
    "$scratch/broken.applescript:1:14: error -2741: Expected expression but found end of script." \
    "$quorvik" script compile "$scratch/broken.applescript" -o "$scratch/never.scpt"
expect "nothing is stored for a broken script" 1 "" test -e "$scratch/never.scpt"
expect "a missing file" 1 "quorvik script: cannot read $scratch/none" \
    "$quorvik" script run "$scratch/none"

if [[ $failures -ne 0 ]]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all checks passed"
