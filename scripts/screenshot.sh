#!/usr/bin/env bash
# Starts Wrenlet+ under a virtual X server, runs the given xdotool steps, and
# saves a picture of the screen.
#   scripts/screenshot.sh OUT.png [WAIT_SECONDS] [-- PROGRAM ARGUMENTS]
# The environment variable WRENLET_STEPS may hold a shell snippet run against
# the started window (for example: "xdotool key ctrl+o"). WRENLET_WM may name a
# window manager to start first (for example: openbox), so that windows show
# their title bars.
set -euo pipefail
out=$1; shift
wait=${1:-3}; [ $# -gt 0 ] && shift
[ "${1:-}" = "--" ] && shift
root=$(cd "$(dirname "$0")/.." && pwd)
export HOME=${WRENLET_SCREENSHOT_HOME:-$(mktemp -d)}
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  [ -n "${WRENLET_WM:-}" ] && { $WRENLET_WM >/dev/null 2>&1 & sleep 1; }
  "$0/build/bin/wrenlet" "${@:3}" &
  pid=$!
  sleep "$2"
  [ -n "${WRENLET_STEPS:-}" ] && eval "$WRENLET_STEPS" && sleep 1
  import -window root "$1"
  kill $pid' "$root" "$out" "$wait" "$@"
