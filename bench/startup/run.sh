#!/usr/bin/env bash
# Start-up time and memory of Wrenlet+ against two editors from Debian
# (FeatherPad and Mousepad), on a virtual X display:
#   - start-up: from exec to the main window mapped with a 32 KB file open
#     (the window's title names the file), the median of several runs;
#   - memory: the resident set size with ten such files open.
# Each editor runs with a fresh empty configuration (HOME and the XDG folders
# in a temporary folder). Prints the figures and the ratios of this one run.
#
#   bench/startup/run.sh [--runs N] [--program-folder FOLDER]
#
# FOLDER is the folder of the wrenlet program and the files beside it
# (default build/bin, which is brought up to date first). It is copied into
# the temporary folder, so that the recent-file list the benchmark writes
# beside the program, and the one the program keeps there, are its own.
set -euo pipefail
source "$(dirname "$0")/../../scripts/common.sh"

runs=5
program_folder="$WRENLET_ROOT/build/bin"
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift ;;
    --program-folder) program_folder=$2; shift ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

wrenlet_ensure_packages xvfb x11-utils xdotool featherpad mousepad dbus-daemon
if [ "$program_folder" = "$WRENLET_ROOT/build/bin" ]; then
  # The same build folder and targets as ./run.sh.
  wrenlet_ensure_packages "${wrenlet_build_packages[@]}"
  wrenlet_build "$WRENLET_ROOT/build" -- "${wrenlet_program_targets[@]}" >/dev/null
fi
[ -x "$program_folder/wrenlet" ] || { echo "no wrenlet in $program_folder" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
bus_pid=
editor_pid=
cleanup() {
  [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null || true
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# Ten documents of 32,700 bytes each: lines of dictionary words, LF breaks.
words=/usr/share/dict/words
[ -r "$words" ] || words=/usr/share/dict/american-english
for i in $(seq -w 1 10); do
  awk -v seed="$i" -v limit=32700 '
    BEGIN { srand(seed) }
    { list[n++] = $0 }
    END {
      size = 0
      while (1) {
        line = ""
        for (w = 0; w < 9; w++) line = line (w ? " " : "") list[int(rand() * n)]
        if (size + length(line) + 1 > limit) break
        print line; size += length(line) + 1
      }
      pad = limit - size
      while (pad-- > 1) printf "x"
      if (limit - size > 0) printf "\n"
    }' "$words" >"$work/doc$i.txt"
done

mkdir -p "$work/wrenlet"
cp -r "$program_folder/." "$work/wrenlet/"
rm -f "$work/wrenlet/Wrenlet.ini"

# A display of our own: Xvfb picks a free number and writes it once it is ready.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# A fresh empty configuration for one editor run.
fresh_home() {
  local home="$work/home"
  rm -rf "$home"
  mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/run"
  chmod 700 "$home/run"
  export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
  export XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run
}

# The id of the first mapped window whose title holds text, waiting at most
# seconds for it; empty when none came.
wait_window() {
  local text=$1 seconds=$2 deadline id
  deadline=$(($(now_ms) + seconds * 1000))
  while [ "$(now_ms)" -lt "$deadline" ]; do
    id=$(xdotool search --onlyvisible --name "$text" 2>/dev/null | head -1) || true
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.005
  done
  return 1
}

stop_editor() {
  [ -n "$editor_pid" ] || return 0
  kill "$editor_pid" 2>/dev/null || true
  wait "$editor_pid" 2>/dev/null || true
  editor_pid=
}

# Says why a measurement failed and stops the editor it started.
fail() {
  echo "$1" >&2
  stop_editor
  return 1
}

# Starts an editor on files in the background, with editor_pid its process
# (not a subshell's, so that stopping it stops the editor).
launch() {
  local program=$1
  [ "$program" = wrenlet ] && program=$work/wrenlet/wrenlet
  "$program" "${@:2}" >>"$work/$1.log" 2>&1 &
  editor_pid=$!
}

# Milliseconds from exec to the window of doc01.txt, median of the runs.
startup_ms() {
  local editor=$1 times=() i start
  for i in $(seq "$runs"); do
    fresh_home
    rm -f "$work/wrenlet/Wrenlet.ini"
    start=$(now_ms)
    launch "$editor" "$work/doc01.txt"
    wait_window "doc01.txt" 30 >/dev/null || { fail "$editor showed no window"; return 1; }
    times+=($(($(now_ms) - start)))
    stop_editor
    sleep 0.3
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}

rss_kb() {
  awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"
}

# The resident set once it stops growing.
settled_rss_kb() {
  local before after
  before=$(rss_kb "$1")
  for _ in $(seq 40); do
    sleep 0.25
    after=$(rss_kb "$1")
    [ $((after - before)) -le $((before / 200)) ] && break
    before=$after
  done
  echo "$after"
}

# Sends keys to the editor's window and waits until its title names text.
keys_until_title() {
  local window=$1 text=$2
  shift 2
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  local key
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.15
  done
  wait_window "$text" 15 >/dev/null
}

# Ten documents in Wrenlet+: one from the command line, seven from the
# recent-file list and two from the favourite files, as a user opens them.
ten_documents_wrenlet() {
  fresh_home
  {
    echo "[MRUS]"
    for i in 2 3 4 5 6 7 8; do echo "mniMRU$((i - 1))=$work/doc0$i.txt"; done
    echo "[Favorite Files]"
    echo "mniFav01=$work/doc09.txt"
    echo "mniFav02=$work/doc10.txt"
  } >"$work/wrenlet/Wrenlet.ini"
  launch wrenlet "$work/doc01.txt"
  local window
  window=$(wait_window "doc01.txt" 30) || { fail "wrenlet showed no window"; return 1; }
  sleep 1
  # The recent list is doc01 then doc02..doc08: its last entry, reopened,
  # moves to the top, so taking the last one seven times opens all seven.
  for i in 8 7 6 5 4 3 2; do
    keys_until_title "$window" "doc0$i.txt" alt+f r Up Return || { fail "wrenlet did not reopen doc0$i.txt"; return 1; }
  done
  # The favourite files, in alphabetical order, sit below Reopen.
  keys_until_title "$window" "doc09.txt" alt+f r Escape Down Right Return || { fail "wrenlet did not open doc09.txt"; return 1; }
  keys_until_title "$window" "doc10.txt" alt+f r Escape Down Right Down Return || { fail "wrenlet did not open doc10.txt"; return 1; }
  settled_rss_kb "$editor_pid"
  stop_editor
}

ten_documents_peer() {
  local editor=$1
  fresh_home
  launch "$editor" "$work"/doc*.txt
  wait_window "doc" 30 >/dev/null || { fail "$editor showed no window"; return 1; }
  sleep 1
  settled_rss_kb "$editor_pid"
  stop_editor
}

measure() {
  local -A start_ms rss
  local editor
  for editor in wrenlet featherpad mousepad; do
    start_ms[$editor]=$(startup_ms "$editor")
  done
  rss[wrenlet]=$(ten_documents_wrenlet)
  rss[featherpad]=$(ten_documents_peer featherpad)
  rss[mousepad]=$(ten_documents_peer mousepad)

  echo "Start-up to the window with a 32 KB file (median of $runs runs) and RSS with ten such files:"
  printf '  %-12s %8s %10s\n' editor "start ms" "RSS MiB"
  for editor in wrenlet featherpad mousepad; do
    printf '  %-12s %8d %10.1f\n' "$editor" "${start_ms[$editor]}" "$(echo "${rss[$editor]}" | awk '{ print $1 / 1024 }')"
  done
  local peer
  for peer in featherpad mousepad; do
    awk -v a="${start_ms[wrenlet]}" -v b="${start_ms[$peer]}" -v c="${rss[wrenlet]}" -v d="${rss[$peer]}" -v p="$peer" \
      'BEGIN { printf "  Wrenlet+ / %s: start-up %.2f, memory %.2f\n", p, a / b, c / d }'
  done
}

# One session bus for the whole run, as a desktop has: Mousepad keeps its
# settings through it.
if bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 2>/dev/null); then
  export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | sed -n 1p)
  bus_pid=$(echo "$bus" | sed -n 2p)
fi
measure
