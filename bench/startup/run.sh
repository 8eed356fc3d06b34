#!/usr/bin/env bash
# Wrenlet+ against three editors from Debian (FeatherPad, Mousepad, gedit) and
# a floor (a bare Qt main window with a plain text edit, built here) on a
# virtual X display. Every time comes from xprobe, which starts its clock
# before it forks the editor, or before the key it presses, and reads the X
# server's events (map, title, damage) instead of polling. Each run of each
# editor gets a fresh user tree (HOME, XDG folders) and a D-Bus session bus of
# its own, and runs as an ordinary user (nobody, when the script runs as root).
# The editors take turns in an order that rotates from run to run.
#
#   bench/startup/run.sh [--runs N] [--program-folder FOLDER]
#
# FOLDER is the folder of the wrenlet program and the files beside it
# (default build/bin, which is brought up to date first). It is copied into
# the temporary folder, so that the recent-file list the benchmark writes
# beside the program is its own. bench/README.md says what each figure is.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/common.sh"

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

editors=(wrenlet floor featherpad mousepad gedit)
peers=(featherpad mousepad gedit)

wrenlet_ensure_packages "${wrenlet_build_packages[@]}" xvfb x11-utils xdotool featherpad mousepad gedit \
  dbus-daemon gcc libc6-dev libx11-dev libxtst-dev libxdamage-dev
targets=(startup_floor)
# The same build folder and targets as ./run.sh.
[ "$program_folder" = "$WRENLET_ROOT/build/bin" ] && targets+=("${wrenlet_program_targets[@]}")
wrenlet_build "$WRENLET_ROOT/build" -DWRENLET_BUILD_BENCH=ON -- "${targets[@]}" >/dev/null
[ -x "$program_folder/wrenlet" ] || { echo "no wrenlet in $program_folder" >&2; exit 1; }

work=$(mktemp -d)
chmod 755 "$work"
xvfb_pid=
bus_pid=
editor_pid=
cleanup() {
  stop_editor
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/xprobe" "$here/xprobe.c" -lX11 -lXtst -lXdamage
cp "$WRENLET_ROOT/build/bench/startup/startup_floor" "$work/floor"

# The editors run as an ordinary user: root gets other paths in some of them
# (warnings, no single-instance bus names) and reads everything.
as_user=()
owner=$(id -u):$(id -g)
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  owner=65534:65534
fi

# Documents of lines of dictionary words, LF breaks: doc01..doc50 of 32,700
# bytes each, and typing.txt of 32,558 bytes, 200 below Wrenlet+'s capacity.
words=/usr/share/dict/words
[ -r "$words" ] || words=/usr/share/dict/american-english
document() {
  awk -v seed="$1" -v limit="$2" '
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
    }' "$words"
}
for i in $(seq -w 1 50); do document "$i" 32700 >"$work/doc$i.txt"; done
document 51 32558 >"$work/typing.txt"
chmod 644 "$work"/*.txt

# A display of our own: Xvfb picks a free number and writes it once it is ready.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

# The size Wrenlet+ gives its main window on a first start; the floor takes
# it too, so that both lay out and paint the same area.
floor_size=

# A fresh empty configuration, a copy of the program and a session bus of its
# own for one editor run.
fresh_session() {
  end_session
  local home="$work/home"
  rm -rf "$home" "$work/wrenlet"
  mkdir -p "$home/.config" "$home/.local/share" "$home/.cache" "$home/run" "$work/wrenlet"
  cp -r "$program_folder/." "$work/wrenlet/"
  rm -f "$work/wrenlet/Wrenlet.ini"
  # Written back before the run: pages of a file just written count as the
  # program's private dirty memory while the copy is still in the cache.
  sync "$work/wrenlet"/*
  chmod 700 "$home/run"
  chown -R "$owner" "$home" "$work/wrenlet"
  export HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
  export XDG_CACHE_HOME=$home/.cache XDG_RUNTIME_DIR=$home/run
  local bus
  bus=$("${as_user[@]}" dbus-daemon --session --fork --print-address=1 --print-pid=1) \
    || { echo "no session bus" >&2; return 1; }
  export DBUS_SESSION_BUS_ADDRESS=$(echo "$bus" | sed -n 1p)
  bus_pid=$(echo "$bus" | sed -n 2p)
}

end_session() {
  stop_editor
  if [ -n "$bus_pid" ]; then
    kill "$bus_pid" 2>/dev/null || true
    bus_pid=
  fi
}

# The editor is xprobe's child, not ours: it is stopped by its id and awaited
# through /proc, and so is any later start that kept running.
started_pids=()
stop_editor() {
  local pid
  for pid in $editor_pid "${started_pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 100); do [ -e "/proc/$pid" ] || break; sleep 0.02; done
    kill -9 "$pid" 2>/dev/null || true
  done
  editor_pid=
  started_pids=()
}

# Says why a measurement failed and stops the editor it started.
fail() {
  echo "$1" >&2
  end_session
  return 1
}

command_of() {
  case $1 in
    wrenlet) echo "$work/wrenlet/wrenlet" ;;
    floor) echo "$work/floor" ;;
    *) echo "$1" ;;
  esac
}

# Starts an editor on files under xprobe and waits until the window whose
# title holds text has been painted and has gone quiet. Sets probe[] to the
# probe's figures (pid, window, map, title, damage, paint, settled, retitled,
# in microseconds from the fork) and editor_pid when it started a program of
# its own.
declare -A probe
launch() {
  local text=$1 editor=$2 output key value
  shift 2
  local extra=()
  [ "$editor" = floor ] && [ -n "$floor_size" ] && extra=("$floor_size")
  local status=0
  output=$("$work/xprobe" launch --text "$text" --log "$work/$editor.log" -- \
    "${as_user[@]}" "$(command_of "$editor")" "$@" "${extra[@]}") || status=$?
  probe=()
  while read -r key value; do [ -n "$key" ] && probe[$key]=$value; done <<<"$output"
  # A start that failed is stopped with the session all the same.
  if [ -n "${probe[pid]:-}" ]; then
    if [ -z "$editor_pid" ]; then editor_pid=${probe[pid]}; else started_pids+=("${probe[pid]}"); fi
  fi
  return "$status"
}

median() { sort -n | awk '{ a[NR] = $1 } END { if (NR) print a[int((NR + 1) / 2)] }'; }
percentile99() { sort -n | awk '{ a[NR] = $1 } END { if (NR) { i = int(NR * 0.99 + 0.999); if (i > NR) i = NR; print a[i] } }'; }
# The least and the most of a list, as "least–most".
spread() { sort -n | awk 'NR == 1 { lo = $1 } { hi = $1 } END { if (NR) print lo "–" hi }'; }

# RSS, PSS and private dirty memory in KiB.
memory_kb() {
  awk '/^Rss:/ { r = $2 } /^Pss:/ { p = $2 } /^Private_Dirty:/ { d = $2 } END { print r, p, d }' \
    "/proc/$1/smaps_rollup"
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# The memory once the resident set stops growing.
settled_memory_kb() {
  local before after
  sleep 0.5
  before=$(rss_kb "$1")
  for _ in $(seq 40); do
    sleep 0.25
    after=$(rss_kb "$1")
    [ $((after - before)) -le $((before / 200)) ] && break
    before=$after
  done
  memory_kb "$1"
}

# Context switches of every thread, and nanoseconds on a CPU.
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches:/ { n += $2 } END { print n }'; }
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ n += $1 } END { printf "%d\n", n }'; }

# Context switches per second and CPU ms per second over ten idle seconds.
idle_figures() {
  local s0 c0 s1 c1
  sleep 2
  s0=$(switches "$1"); c0=$(cpu_ns "$1")
  sleep 10
  s1=$(switches "$1"); c1=$(cpu_ns "$1")
  awk -v s="$((s1 - s0))" -v c="$((c1 - c0))" 'BEGIN { printf "%.1f %.2f\n", s / 10, c / 1e7 }'
}

# Types keys into the focused window, a little apart as a user does.
keys() {
  local key
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.15
  done
}

focus() { xdotool windowfocus --sync "$1" 2>/dev/null || true; }

ms() { awk -v u="$1" 'BEGIN { if (u == "" || u == "-") print "-"; else printf "%.2f\n", u / 1000 }'; }

# Every figure of one run goes to a line "editor figure value" of results.
results=$work/results
record() { [ -n "${3:-}" ] && echo "$1 $2 $3" >>"$results"; return 0; }

# Start-up with one 32 KB file: the first paint, the memory once settled,
# then File > Open and Replace All in the same program.
one_file() {
  local editor=$1 window memory
  fresh_session
  launch doc01.txt "$editor" "$work/doc01.txt" || { fail "$editor showed no window"; return 1; }
  window=${probe[window]}
  record "$editor" map "$(ms "${probe[map]}")"
  record "$editor" blank "$(ms "${probe[damage]}")"
  record "$editor" paint "$(ms "${probe[paint]}")"
  if [ "$editor" = wrenlet ] && [ -z "$floor_size" ]; then
    floor_size=$(xdotool getwindowgeometry "$window" | awk '/Geometry:/ { print $2 }')
  fi
  memory=$(settled_memory_kb "$editor_pid")
  record "$editor" rss1 "$(echo "$memory" | awk '{ printf "%.2f", $1 / 1024 }')"
  [ "$editor" = floor ] && { end_session; return 0; }
  open_dialog "$editor" "$window"
  replace_all "$editor" "$window"
  end_session
}

# Ctrl+O to the first paint of the file dialog, the first time in a program.
open_dialog() {
  local editor=$1 window=$2 t
  focus "$window"
  t=$("$work/xprobe" dialog ctrl+o) && record "$editor" open "$(ms "$t")"
  sleep 0.5
  keys Escape
  sleep 0.3
}

# Replace All of "an" by "AN" (some 300 in a 32 KB document) from the top:
# by its key (Alt+A) where the editor's button has one, then back by a click
# where it is a button of a place known here. The time is from the key or the
# click to the last repaint of the text before the window is quiet.
replace_all() {
  local editor=$1 window=$2 t x y
  case $editor in
    wrenlet | gedit)
      fill_replace "$editor" "$window" an AN
      t=$("$work/xprobe" settle "$window" alt+a) && record "$editor" replacekey "$(ms "${t#* }")"
      sleep 0.3
      keys Escape
      ;;
  esac
  case $editor in
    wrenlet | featherpad)
      fill_replace "$editor" "$window" AN an
      read -r x y <<<"$(replace_button "$editor" "$window")" || return 0
      t=$("$work/xprobe" settle "$window" click "$x" "$y") && record "$editor" replaceclick "$(ms "${t#* }")"
      sleep 0.3
      keys Escape
      ;;
  esac
}

# Opens the editor's replace window with the caret at the top of the text,
# and types what to find and what to put in its place.
fill_replace() {
  local editor=$1 window=$2
  focus "$window"
  keys ctrl+Home
  case $editor in
    wrenlet | gedit) keys ctrl+h ;;
    featherpad | mousepad) keys ctrl+r ;;
  esac
  sleep 0.5
  keys ctrl+a; xdotool type --delay 40 "$3"
  keys Tab ctrl+a; xdotool type --delay 40 "$4"
  sleep 0.3
}

# The screen position of the Replace All button: from the Replace dialog's
# top-right corner in Wrenlet+, from the main window's bottom-right corner for
# FeatherPad's replace bar (its last button).
replace_button() {
  local editor=$1 window=$2 id X Y WIDTH HEIGHT
  case $editor in
    wrenlet) id=$(xdotool search --onlyvisible --name "^Replace - " | head -1) ;;
    featherpad) id=$window ;;
  esac
  [ -n "$id" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$id" | grep -E '^(X|Y|WIDTH|HEIGHT)=')"
  case $editor in
    wrenlet) echo "$((X + WIDTH - 52)) $((Y + 77))" ;;
    featherpad) echo "$((X + WIDTH - 15)) $((Y + HEIGHT - 47))" ;;
  esac
}

# What a further document costs when a second start hands it over: the
# memory with one file and with ten, the nine others given one by one to
# further starts. Idle figures with the ten.
handed_over() {
  local editor=$1 one ten i
  fresh_session
  launch doc01.txt "$editor" "$work/doc01.txt" || { fail "$editor showed no window"; return 1; }
  one=$(settled_memory_kb "$editor_pid")
  for i in 02 03 04 05 06 07 08 09 10; do
    launch "doc$i.txt" "$editor" "$work/doc$i.txt" || { fail "$editor did not take doc$i.txt"; return 1; }
  done
  ten=$(settled_memory_kb "$editor_pid")
  record "$editor" rss10 "$(echo "$ten" | awk '{ printf "%.2f", $1 / 1024 }')"
  record "$editor" dirty10 "$(echo "$ten" | awk '{ printf "%.2f", $3 / 1024 }')"
  record "$editor" dirtycmd "$(awk -v a="$one" -v b="$ten" 'BEGIN { split(a, x, " "); split(b, y, " "); printf "%.3f", (y[3] - x[3]) / 9 / 1024 }')"
  if [ "$2" = 1 ]; then
    read -r s c <<<"$(idle_figures "$editor_pid")"
    record "$editor" switches "$s"
    record "$editor" cpu "$c"
  fi
  end_session
}

# What a further document costs when it comes from the recent-file menu, and
# how long the 8th entry takes from Return to the title naming it: the
# recent list holds doc02..doc08 behind doc01; its 8th entry, reopened, moves
# to the top, so taking the 8th seven times opens all seven.
recent_menu() {
  local editor=$1 one eight window i t list=""
  fresh_session
  case $editor in
    wrenlet)
      {
        echo "[MRUS]"
        for i in 2 3 4 5 6 7 8; do echo "mniMRU$((i - 1))=$work/doc0$i.txt"; done
      } >"$work/wrenlet/Wrenlet.ini"
      chown "$owner" "$work/wrenlet/Wrenlet.ini"
      ;;
    featherpad)
      for i in 02 03 04 05 06 07 08; do list+="${list:+, }$work/doc$i.txt"; done
      mkdir -p "$XDG_CONFIG_HOME/featherpad"
      printf '[text]\nrecentFiles=%s\nrecentFilesNumber=10\nrecentOpened=true\n' "$list" \
        >"$XDG_CONFIG_HOME/featherpad/fp.conf"
      chown -R "$owner" "$XDG_CONFIG_HOME/featherpad"
      ;;
  esac
  launch doc01.txt "$editor" "$work/doc01.txt" || { fail "$editor showed no window"; return 1; }
  window=${probe[window]}
  one=$(settled_memory_kb "$editor_pid")
  for i in 8 7 6 5 4 3 2; do
    focus "$window"
    case $editor in
      wrenlet) keys alt+f r Up ;;
      featherpad) keys alt+f r Down Down Down Down Down Down Down ;;
    esac
    t=$("$work/xprobe" title "$window" Return "doc0$i.txt") || { fail "$editor did not reopen doc0$i.txt"; return 1; }
    record "$editor" recent "$(ms "$t")"
    sleep 0.5
  done
  eight=$(settled_memory_kb "$editor_pid")
  record "$editor" dirtyrecent "$(awk -v a="$one" -v b="$eight" 'BEGIN { split(a, x, " "); split(b, y, " "); printf "%.3f", (y[3] - x[3]) / 7 / 1024 }')"
  end_session
}

# Fifty files on the command line: the window's first paint naming one of
# them, and its last repaint before it stays quiet (all open).
fifty_files() {
  local editor=$1
  fresh_session
  launch .txt "$editor" "$work"/doc*.txt || { fail "$editor showed no window with fifty files"; return 1; }
  record "$editor" fiftyshown "$(ms "${probe[paint]}")"
  record "$editor" fiftyopen "$(ms "${probe[settled]}")"
  end_session
}

# Per-key latency of 200 keys typed at the end of a 32,558-byte document,
# which fill it to Wrenlet+'s capacity; each key's time and the run's p99.
typing() {
  local editor=$1 window
  fresh_session
  launch typing.txt "$editor" "$work/typing.txt" || { fail "$editor showed no window"; return 1; }
  window=${probe[window]}
  focus "$window"
  xdotool key --clearmodifiers ctrl+End
  sleep 0.3
  "$work/xprobe" type "$window" 200 >"$work/typing" || { fail "$editor did not show typing"; return 1; }
  end_session
  while read -r t; do record "$editor" key "$(ms "$t")"; done <"$work/typing"
  record "$editor" keyp99run "$(awk '{ printf "%.3f\n", $1 / 1000 }' "$work/typing" | percentile99)"
}

# The editors in the order of this run: the list turned by one each run.
rotated() {
  local turn=$1
  shift
  local list=("$@")
  turn=$((turn % ${#list[@]}))
  echo "${list[@]:turn}" "${list[@]:0:turn}"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
: >"$results"
for run in $(seq "$runs"); do
  echo "run $run of $runs" >&2
  # Wrenlet+ first once, for the floor to take its window size.
  if [ "$run" = 1 ]; then order=(wrenlet floor featherpad mousepad gedit); else read -ra order <<<"$(rotated "$run" "${editors[@]}")"; fi
  for editor in "${order[@]}"; do one_file "$editor" || true; done
  for editor in "${order[@]}"; do [ "$editor" = floor ] || handed_over "$editor" "$run" || true; done
  for editor in "${order[@]}"; do case $editor in wrenlet | featherpad) recent_menu "$editor" || true ;; esac; done
  for editor in "${order[@]}"; do [ "$editor" = floor ] || fifty_files "$editor" || true; done
  for editor in "${order[@]}"; do typing "$editor" || true; done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# The table: for each figure its median over the runs (or the pooled
# percentile), the spread over runs, and the ratios the goals name.
value() {
  local editor=$1 figure=$2
  case $figure in
    keyp99) awk -v e="$editor" '$1 == e && $2 == "key" { print $3 }' "$results" | percentile99 ;;
    keymedian) awk -v e="$editor" '$1 == e && $2 == "key" { print $3 }' "$results" | median ;;
    *) awk -v e="$editor" -v f="$figure" '$1 == e && $2 == f { print $3 }' "$results" | median ;;
  esac
}
range() {
  local editor=$1 figure=$2
  [ "$figure" = keyp99 ] && figure=keyp99run
  [ "$figure" = keymedian ] && return 0
  awk -v e="$editor" -v f="$figure" '$1 == e && $2 == f { print $3 }' "$results" | spread
}

echo
echo "Wrenlet+ against the floor and its peers, $runs runs, the editors' order rotating"
echo "load average before: $load_before   after: $load_after   ($(nproc) cores)"
printf '%-56s %9s %9s %10s %9s %9s %7s %7s\n' figure wrenlet floor featherpad mousepad gedit /floor /FP
for line in \
  "paint|start-up to the first paint, 32 KB, ms" \
  "blank|  first damage after the map (blank or not), ms" \
  "map|  window mapped, ms" \
  "rss1|RSS with that one file, MiB" \
  "rss10|RSS with ten files (handed over), MiB" \
  "dirty10|private dirty with ten files, MiB" \
  "dirtycmd|private dirty per further document, command line, MiB" \
  "dirtyrecent|private dirty per further document, recent menu, MiB" \
  "switches|idle, ten documents: context switches/s" \
  "cpu|idle, ten documents: CPU ms/s" \
  "fiftyshown|50 files on the command line: window shown, ms" \
  "fiftyopen|50 files on the command line: all open, ms" \
  "keymedian|typing at the end of 32 KB: per key median, ms" \
  "keyp99|typing at the end of 32 KB: per key p99 (pooled), ms" \
  "recent|open the 8th recent file, ms" \
  "open|File > Open: Ctrl+O to the dialog shown, ms" \
  "replacekey|Replace All by its key (Alt+A), ms" \
  "replaceclick|Replace All by a click, ms"; do
  figure=${line%%|*}; name=${line#*|}
  declare -A cell=() spreads=()
  for editor in "${editors[@]}"; do
    cell[$editor]=$(value "$editor" "$figure"); cell[$editor]=${cell[$editor]:--}
    spreads[$editor]=$(range "$editor" "$figure")
  done
  awk -v n="$name" -v w="${cell[wrenlet]}" -v fl="${cell[floor]}" -v f="${cell[featherpad]}" \
    -v m="${cell[mousepad]}" -v g="${cell[gedit]}" 'BEGIN {
      rfl = (fl == "-" || w == "-" || fl + 0 == 0) ? "" : sprintf("%.2f", w / fl)
      rf = (f == "-" || w == "-" || f + 0 == 0) ? "" : sprintf("%.2f", w / f)
      printf "%-56s %9s %9s %10s %9s %9s %7s %7s\n", substr(n, 1, 56), w, fl, f, m, g, rfl, rf
    }'
  if [ "$runs" -gt 1 ]; then
    printf '%-56s %9s %9s %10s %9s %9s\n' "  over runs" "${spreads[wrenlet]:-}" "${spreads[floor]:-}" \
      "${spreads[featherpad]:-}" "${spreads[mousepad]:-}" "${spreads[gedit]:-}"
  fi
  unset cell spreads
done
n_keys=$(awk '$2 == "key"' "$results" | wc -l)
echo "typing: $n_keys keys in all; the p99 row under it is the least and the most of each run's p99"
