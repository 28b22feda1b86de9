#!/usr/bin/env bash
# Every include of the source tree follows src/layers.txt; and the check does fail on a
# wrong-way include planted in a copy of the tree, naming the file and the edge. Each case
# plants one change in a fresh copy.
# Usage: check_layers_test.sh REPOSITORY
set -u
repository=$1
check="$repository/scripts/check-layers.py"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

python3 "$check" "$repository" || failures=$((failures + 1))

# plant NAME EXPECTED-TEXT COMMAND...: runs COMMAND in a fresh copy of src/ and of the
# programs beside it, then the check, which must fail and print the text.
plant() {
    local name=$1 expected_text=$2 expected_status=1
    shift 2
    local copy="$scratch/$name"
    mkdir -p "$copy"
    cp -R "$repository/src" "$copy/src"
    cp -R "$repository/monitor" "$copy/monitor"
    (cd "$copy" && "$@")
    local output status
    output=$(python3 "$check" "$copy" 2>&1)
    status=$?
    if [[ $status -ne $expected_status || "$output" != *"$expected_text"* ]]; then
        echo "FAIL $name: status $status (expected $expected_status), output:"
        echo "$output" | sed 's/^/    /'
        echo "    (expected to contain: $expected_text)"
        failures=$((failures + 1))
    else
        echo "ok $name"
    fi
}

append() { printf '%s\n' "$2" >> "$1"; }

plant core_includes_program \
    "src/core/value/script_value.h:$(($(wc -l < "$repository/src/core/value/script_value.h") + 1)): includes program/tamsell_app_delegate.h: the edge core/value -> program" \
    append src/core/value/script_value.h '#include "program/tamsell_app_delegate.h"'
plant commands_include_triggers "the edge commands -> triggers is not in src/layers.txt" \
    append src/commands/text_commands.cpp '#include "triggers/at_time_timers.h"'
plant platform_includes_commands "the edge platform -> commands" \
    append src/platform/main_loop.cpp '#include "commands/text_commands.h"'
plant logic_reaches_script_internals "the edge commands -> script/runtime" \
    append src/commands/text_commands.cpp '#include "script/runtime/value.h"'
plant relative_include_upwards "the edge core/store -> program" \
    append src/core/store/named_value_store.cpp '#include "../../program/result_keys.h"'
plant toolkit_header_in_logic "includes <gtk/...>: toolkit headers of gtk belong in platform/desktop, monitor/window only" \
    append src/menubar/status_item.cpp '#include <gtk/gtk.h>'
plant new_folder_without_row "src/unlisted_folder: the folder has no row in src/layers.txt" \
    sh -c 'mkdir src/unlisted_folder && echo "#pragma once" > src/unlisted_folder/web_window.h'
# Vorlane, beside src/, shares only the bottom of core with the tray program, and keeps GTK
# in its window.
plant monitor_includes_the_program "the edge monitor/log -> program is not in src/layers.txt" \
    append monitor/log/seen_keys.cpp '#include "program/tamsell_app_delegate.h"'
plant monitor_logic_includes_gtk "monitor/bus/bus_monitor.cpp:$(($(wc -l < "$repository/monitor/bus/bus_monitor.cpp") + 1)): includes <gtk/...>" \
    append monitor/bus/bus_monitor.cpp '#include <gtk/gtk.h>'
plant core_includes_monitor "the edge core/plist -> monitor/log" \
    append src/core/plist/xml_reader.cpp '#include "monitor/log/log_entry.h"'
plant monitor_folder_without_row "monitor/extra: the folder has no row in src/layers.txt" \
    sh -c 'mkdir monitor/extra && echo "#pragma once" > monitor/extra/extra.h'
plant row_for_missing_folder "src/layers.txt names src/accessibility, which holds no sources" \
    append src/layers.txt 'accessibility: core/* platform'

if ((failures > 0)); then
    echo "$failures case(s) failed"
    exit 1
fi
echo "layer check: the tree follows the table, and every planted wrong-way include is caught"
