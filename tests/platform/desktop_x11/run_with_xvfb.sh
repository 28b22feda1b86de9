#!/usr/bin/env bash
# Runs a program against a private X server: starts Xvfb on the first free display number
# from :90 to :99 (one 1280x800 screen, no TCP), waits until it accepts connections, runs
# the program with DISPLAY set to it, stops the server and exits with the program's status.
# The server does not reset when its last client leaves: a reset refuses the connections
# of the next test for a moment and puts back the key map a test has set.
# With --window-manager xfwm4 a window manager runs on the server too (without its
# compositor), from the moment it manages the screen until the program ends; xfwm4 reads its
# settings over D-Bus, so that run needs a session bus (dbus-run-session).
# Usage: run_with_xvfb.sh [--window-manager xfwm4] PROGRAM [ARGUMENT...]
set -u

window_manager=""
if [[ "${1:-}" == "--window-manager" ]]; then
    window_manager=${2:-}
    shift 2
    case "$window_manager" in
        xfwm4) ;;
        *)
            echo "run_with_xvfb.sh: unknown window manager '$window_manager' (known: xfwm4)" >&2
            exit 1
            ;;
    esac
    for tool in "$window_manager" xprop; do
        if ! command -v "$tool" > /dev/null; then
            echo "run_with_xvfb.sh: $tool is not installed (Debian packages xfwm4 and" \
                "x11-utils); it is needed to run the tests with a window manager" >&2
            exit 1
        fi
    done
fi

if ! command -v Xvfb > /dev/null; then
    echo "run_with_xvfb.sh: Xvfb is not installed (Debian package xvfb); it is needed to" \
        "run the X11 tests" >&2
    exit 1
fi

scratch=$(mktemp -d)
server=""
manager=""
cleanup() {
    if [[ -n "$manager" ]]; then
        kill "$manager" 2> /dev/null
        wait "$manager" 2> /dev/null
    fi
    if [[ -n "$server" ]]; then
        kill "$server" 2> /dev/null
        wait "$server" 2> /dev/null
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT

# Whether our server answers on the display: the display's lock names it (not a server
# another run started at the same moment), its socket exists and a client can connect
# (xdpyinfo, when x11-utils is installed, proves the last).
answers() {
    [[ "$({ tr -d ' \n' < "/tmp/.X$1-lock"; } 2> /dev/null)" == "$server" ]] || return 1
    [[ -S "/tmp/.X11-unix/X$1" ]] || return 1
    command -v xdpyinfo > /dev/null || return 0
    xdpyinfo -display ":$1" > /dev/null 2>&1
}

display=""
for number in $(seq 90 99); do
    # A lock file or socket means another server has (or had) the number.
    [[ -e "/tmp/.X$number-lock" || -e "/tmp/.X11-unix/X$number" ]] && continue
    Xvfb ":$number" -nolisten tcp -noreset -screen 0 1280x800x24 > "$scratch/xvfb.log" 2>&1 &
    server=$!
    for _ in $(seq 100); do  # ten seconds at most
        if ! kill -0 "$server" 2> /dev/null; then
            break  # it ended: most likely another server took the number meanwhile
        fi
        if answers "$number"; then
            display=":$number"
            break
        fi
        sleep 0.1
    done
    [[ -n "$display" ]] && break
    kill "$server" 2> /dev/null
    wait "$server" 2> /dev/null
    server=""
done

if [[ -z "$display" ]]; then
    echo "run_with_xvfb.sh: could not start Xvfb on any display from :90 to :99" >&2
    cat "$scratch/xvfb.log" >&2
    exit 1
fi

# A window manager manages the screen once it names its check window on the root window.
if [[ -n "$window_manager" ]]; then
    DISPLAY="$display" xfwm4 --compositor=off --sm-client-disable > "$scratch/wm.log" 2>&1 &
    manager=$!
    managing=""
    for _ in $(seq 100); do  # ten seconds at most
        kill -0 "$manager" 2> /dev/null || break
        if xprop -display "$display" -root _NET_SUPPORTING_WM_CHECK 2> /dev/null |
            grep -q "window id"; then
            managing=yes
            break
        fi
        sleep 0.1
    done
    if [[ -z "$managing" ]]; then
        echo "run_with_xvfb.sh: $window_manager did not manage the screen" >&2
        cat "$scratch/wm.log" >&2
        exit 1
    fi
fi

# GTK is to use the private server even inside a Wayland session, and to leave the
# accessibility bus alone: the tests have none, and its bridge keeps memory to the end that
# the leak checker of a sanitizer build would report.
env -u WAYLAND_DISPLAY GDK_BACKEND=x11 NO_AT_BRIDGE=1 DISPLAY="$display" "$@"
status=$?
exit "$status"
