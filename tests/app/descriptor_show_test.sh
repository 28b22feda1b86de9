#!/usr/bin/env bash
# quorvik descriptor show: prints stored values, and says clearly what is wrong with bad bytes.
# Usage: descriptor_show_test.sh QUORVIK CORPUS_FOLDER
set -u
quorvik=$1
corpus=$2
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

expect "record in source form" 0 \
    '{Title:"Grüße 🙂", menuItemList:{"Open", "-", 7, 2.5, true, missing value}, |name|:"keyword"}' \
    "$quorvik" descriptor show "$corpus/user-record"
expect "keyword fields as the program reads them: a term's by its name" 0 \
    '{|name|:"x", |index|:-1, |id|:4000000000, «class abcd»:0.1}' \
    "$quorvik" descriptor show "$corpus/keyword-record"
expect "structure with type codes" 0 \
    "'aevt'{'evcl': 'type'('ascr'), 'evid': 'type'('psbr'), 'snam': 'utxt'(\"doselectmenuitem\"), '----': 'list'['utxt'(\"Open\")]}" \
    "$quorvik" descriptor show --types "$corpus/subroutine-event"
expect "standard input" 0 '"café"' \
    bash -c "\"$quorvik\" descriptor show - < \"$corpus/text\""

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
head -c 30 "$corpus/user-record" > "$scratch/truncated"
expect "truncated bytes" 1 "$scratch/truncated: byte 4: the flat descriptor claims more items than it holds" \
    "$quorvik" descriptor show "$scratch/truncated"
expect "missing file" 1 "quorvik descriptor: cannot read $scratch/none" \
    "$quorvik" descriptor show "$scratch/none"

if ((failures > 0)); then exit 1; fi
echo "descriptor show: all cases passed"
