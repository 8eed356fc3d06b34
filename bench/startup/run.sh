#!/usr/bin/env bash
# Wrenlet+ against three editors from Debian (FeatherPad, Mousepad, gedit) on
# a virtual X display, all figures in one run:
#   - start-up: from exec to the window mapped with a 32 KB file open (its
#     title names the file), the median of the runs, the editors taking turns;
#   - memory with one file and with ten: RSS, PSS (shared libraries split
#     between the processes that map them) and private dirty memory, and what
#     each further document adds: (ten files - one file) / 9;
#   - idle with ten documents: context switches per second (every thread's,
#     from /proc/PID/task/*/status) and CPU milliseconds per second over 10 s;
#   - opening the 8th file of the recent-file menu: from the Return key to the
#     title naming the file (Wrenlet+ and FeatherPad, the median of 7 opens);
#   - typing "a" at the end of a 32,558-byte document: from each key press to
#     the window's first repaint, median and 99th percentile of 200 keys.
# Every run of every editor gets a fresh empty configuration (HOME and the XDG
# folders in a temporary folder) and a D-Bus session bus of its own, and runs
# as an ordinary user (nobody, when the script runs as root), as on a desktop.
#
#   bench/startup/run.sh [--runs N] [--program-folder FOLDER]
#
# FOLDER is the folder of the wrenlet program and the files beside it
# (default build/bin, which is brought up to date first). It is copied into
# the temporary folder, so that the recent-file list the benchmark writes
# beside the program, and the one the program keeps there, are its own.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/common.sh"

runs=7
program_folder="$WRENLET_ROOT/build/bin"
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift ;;
    --program-folder) program_folder=$2; shift ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

editors=(wrenlet featherpad mousepad gedit)
peers=(featherpad mousepad gedit)

wrenlet_ensure_packages xvfb x11-utils xdotool featherpad mousepad gedit dbus-daemon \
  gcc libc6-dev libx11-dev libxtst-dev libxdamage-dev
if [ "$program_folder" = "$WRENLET_ROOT/build/bin" ]; then
  # The same build folder and targets as ./run.sh.
  wrenlet_ensure_packages "${wrenlet_build_packages[@]}"
  wrenlet_build "$WRENLET_ROOT/build" -- "${wrenlet_program_targets[@]}" >/dev/null
fi
[ -x "$program_folder/wrenlet" ] || { echo "no wrenlet in $program_folder" >&2; exit 1; }

work=$(mktemp -d)
chmod 755 "$work"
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

cc -O2 -o "$work/xprobe" "$here/xprobe.c" -lX11 -lXtst -lXdamage

# The editors run as an ordinary user: root gets other paths in some of them
# (warnings, no single-instance bus names) and reads everything.
as_user=()
owner=$(id -u):$(id -g)
if [ "$(id -u)" -eq 0 ]; then
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
  owner=65534:65534
fi

# Documents of lines of dictionary words, LF breaks: doc01..doc10 of 32,700
# bytes each, and typing.txt of 32,558 bytes, 200 below the capacity.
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
for i in $(seq -w 1 10); do document "$i" 32700 >"$work/doc$i.txt"; done
document 11 32558 >"$work/typing.txt"
chmod 644 "$work"/*.txt

# A display of our own: Xvfb picks a free number and writes it once it is ready.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 200); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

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
  end_session
  return 1
}

# Starts an editor on files in the background, with editor_pid its process
# (setpriv runs the editor in its own place, not in a child).
launch() {
  local program=$1
  [ "$program" = wrenlet ] && program=$work/wrenlet/wrenlet
  "${as_user[@]}" "$program" "${@:2}" >>"$work/$1.log" 2>&1 &
  editor_pid=$!
}

median() { sort -n | awk '{ a[NR] = $1 } END { if (NR) print a[int((NR + 1) / 2)] }'; }
percentile99() { sort -n | awk '{ a[NR] = $1 } END { if (NR) { i = int(NR * 0.99 + 0.999); if (i > NR) i = NR; print a[i] } }'; }

# RSS, PSS and private dirty memory in KiB.
memory_kb() {
  awk '/^Rss:/ { r = $2 } /^Pss:/ { p = $2 } /^Private_Dirty:/ { d = $2 } END { print r, p, d }' \
    "/proc/$1/smaps_rollup"
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# The memory once the resident set stops growing.
settled_memory_kb() {
  local before after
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

# Sends keys to the editor's window, a little apart as a user types them.
keys() {
  local key
  for key in "$@"; do
    xdotool key --clearmodifiers "$key"
    sleep 0.15
  done
}

keys_until_title() {
  local window=$1 text=$2
  shift 2
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  keys "$@"
  wait_window "$text" 15 >/dev/null
}

# Opens the highlighted recent file with Return; prints the milliseconds
# until the title names it.
return_until_title() {
  "$work/xprobe" title "$1" Return "$2" | awk '{ printf "%.2f\n", $1 / 1000 }'
}

# Milliseconds from exec to the window of doc01.txt, one run.
startup_ms() {
  local editor=$1 start elapsed
  fresh_session
  start=$(now_ms)
  launch "$editor" "$work/doc01.txt"
  wait_window "doc01.txt" 30 >/dev/null || { fail "$editor showed no window"; return 1; }
  elapsed=$(($(now_ms) - start))
  end_session
  echo "$elapsed"
}

one_document() {
  local editor=$1
  fresh_session
  launch "$editor" "$work/doc01.txt"
  wait_window "doc01.txt" 30 >/dev/null || { fail "$editor showed no window"; return 1; }
  sleep 1
  settled_memory_kb "$editor_pid"
  end_session
}

# Ten documents in Wrenlet+: one from the command line, seven from the
# recent-file list and two from the favourite files, as a user opens them.
# Prints the memory, the idle figures and the recent-menu opening times.
ten_documents_wrenlet() {
  fresh_session
  {
    echo "[MRUS]"
    for i in 2 3 4 5 6 7 8; do echo "mniMRU$((i - 1))=$work/doc0$i.txt"; done
    echo "[Favorite Files]"
    echo "mniFav01=$work/doc09.txt"
    echo "mniFav02=$work/doc10.txt"
  } >"$work/wrenlet/Wrenlet.ini"
  chown "$owner" "$work/wrenlet/Wrenlet.ini"
  launch wrenlet "$work/doc01.txt"
  local window opens=()
  window=$(wait_window "doc01.txt" 30) || { fail "wrenlet showed no window"; return 1; }
  sleep 1
  # The recent list is doc01 then doc02..doc08: its 8th entry, reopened,
  # moves to the top, so taking the 8th seven times opens all seven.
  for i in 8 7 6 5 4 3 2; do
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    keys alt+f r Up
    opens+=("$(return_until_title "$window" "doc0$i.txt")") || { fail "wrenlet did not reopen doc0$i.txt"; return 1; }
    sleep 0.3
  done
  # The favourite files, in alphabetical order, sit below Reopen.
  keys_until_title "$window" "doc09.txt" alt+f r Escape Down Right Return || { fail "wrenlet did not open doc09.txt"; return 1; }
  keys_until_title "$window" "doc10.txt" alt+f r Escape Down Right Down Return || { fail "wrenlet did not open doc10.txt"; return 1; }
  echo "$(settled_memory_kb "$editor_pid") $(idle_figures "$editor_pid") $(printf '%s\n' "${opens[@]}" | median)"
  end_session
}

# The same in FeatherPad: its recent list (most recently opened first) holds
# doc02..doc10 behind doc01; the 8th entry seven times, then the 9th and 10th.
ten_documents_featherpad() {
  fresh_session
  local list="" i
  for i in 02 03 04 05 06 07 08 09 10; do list+="${list:+, }$work/doc$i.txt"; done
  mkdir -p "$XDG_CONFIG_HOME/featherpad"
  printf '[text]\nrecentFiles=%s\nrecentFilesNumber=10\nrecentOpened=true\n' "$list" >"$XDG_CONFIG_HOME/featherpad/fp.conf"
  chown -R "$owner" "$XDG_CONFIG_HOME/featherpad"
  launch featherpad "$work/doc01.txt"
  local window opens=()
  window=$(wait_window "doc01.txt" 30) || { fail "featherpad showed no window"; return 1; }
  sleep 1
  for i in 8 7 6 5 4 3 2; do
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    keys alt+f r Down Down Down Down Down Down Down
    opens+=("$(return_until_title "$window" "doc0$i.txt")") || { fail "featherpad did not reopen doc0$i.txt"; return 1; }
    sleep 0.3
  done
  keys_until_title "$window" "doc09.txt" alt+f r Down Down Down Down Down Down Down Down Return \
    || { fail "featherpad did not open doc09.txt"; return 1; }
  keys_until_title "$window" "doc10.txt" alt+f r Down Down Down Down Down Down Down Down Down Return \
    || { fail "featherpad did not open doc10.txt"; return 1; }
  echo "$(settled_memory_kb "$editor_pid") $(idle_figures "$editor_pid") $(printf '%s\n' "${opens[@]}" | median)"
  end_session
}

# The other editors take the ten files from the command line.
ten_documents_peer() {
  local editor=$1
  fresh_session
  launch "$editor" "$work"/doc*.txt
  wait_window "doc" 30 >/dev/null || { fail "$editor showed no window"; return 1; }
  sleep 1
  echo "$(settled_memory_kb "$editor_pid") $(idle_figures "$editor_pid") -"
  end_session
}

# Per-key latency in microseconds of 200 keys, which fill the document to
# the capacity of Wrenlet+.
typing_us() {
  local editor=$1 window
  fresh_session
  launch "$editor" "$work/typing.txt"
  window=$(wait_window "typing.txt" 30) || { fail "$editor showed no window"; return 1; }
  sleep 1
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+End
  sleep 0.3
  "$work/xprobe" type "$window" 200 >"$work/typing-$editor" || { fail "$editor did not show typing"; return 1; }
  end_session
  cat "$work/typing-$editor"
}

measure() {
  local -A start one ten typing times
  local editor run t
  # A measurement that fails leaves "-" in its place and the others go on.
  for run in $(seq "$runs"); do
    for editor in "${editors[@]}"; do
      times[$editor]+="$(startup_ms "$editor" || true) "
    done
  done
  for editor in "${editors[@]}"; do
    start[$editor]=$(printf '%s\n' ${times[$editor]} | median)
    one[$editor]=$(one_document "$editor" || true)
  done
  ten[wrenlet]=$(ten_documents_wrenlet || true)
  ten[featherpad]=$(ten_documents_featherpad || true)
  for editor in mousepad gedit; do ten[$editor]=$(ten_documents_peer "$editor" || true); done
  for editor in "${editors[@]}"; do
    t=$(typing_us "$editor" || true)
    [ -n "$t" ] && typing[$editor]="$(echo "$t" | median) $(echo "$t" | percentile99)"
  done

  field() { echo "$1" | awk -v f="$2" '{ print ($f == "" ? "-" : $f) }'; }
  # Megabytes of a field, or what one document adds between two of them.
  mib() { awk -v k="$1" 'BEGIN { if (k == "-" || k == "") print "-"; else printf "%.2f", k / 1024 }'; }
  per_document() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "-" || b == "-") print "-"; else printf "%.2f", (a - b) / 9 / 1024 }'; }
  ms() { awk -v u="$1" 'BEGIN { if (u == "-" || u == "") print "-"; else printf "%.2f", u / 1000 }'; }
  value() {
    local e=$1
    case $2 in
      start) echo "${start[$e]:--}" ;;
      rss1) mib "$(field "${one[$e]:-}" 1)" ;;
      rss10) mib "$(field "${ten[$e]:-}" 1)" ;;
      pss10) mib "$(field "${ten[$e]:-}" 2)" ;;
      dirty10) mib "$(field "${ten[$e]:-}" 3)" ;;
      rssdoc) per_document "$(field "${ten[$e]:-}" 1)" "$(field "${one[$e]:-}" 1)" ;;
      pssdoc) per_document "$(field "${ten[$e]:-}" 2)" "$(field "${one[$e]:-}" 2)" ;;
      dirtydoc) per_document "$(field "${ten[$e]:-}" 3)" "$(field "${one[$e]:-}" 3)" ;;
      switches) field "${ten[$e]:-}" 4 ;;
      cpu) field "${ten[$e]:-}" 5 ;;
      recent) field "${ten[$e]:-}" 6 ;;
      typing50) ms "$(field "${typing[$e]:-}" 1)" ;;
      typing99) ms "$(field "${typing[$e]:-}" 2)" ;;
    esac
  }
  echo "Wrenlet+ against FeatherPad, Mousepad and gedit (start-up: median of $runs runs each):"
  printf '  %-44s %9s %10s %9s %9s %8s %8s\n' figure wrenlet featherpad mousepad gedit "/FeatherPad" "/best"
  local figure name w f m g
  for figure in \
    "start|start-up to a 32 KB file, ms" \
    "rss1|RSS with one file, MiB" \
    "rss10|RSS with ten files, MiB" \
    "pss10|PSS with ten files, MiB" \
    "dirty10|private dirty with ten files, MiB" \
    "rssdoc|RSS per further document, MiB" \
    "pssdoc|PSS per further document, MiB" \
    "dirtydoc|private dirty per further document, MiB" \
    "switches|idle, ten documents: context switches/s" \
    "cpu|idle, ten documents: CPU ms/s" \
    "recent|open the 8th recent file, ms" \
    "typing50|typing at the end, per key median, ms" \
    "typing99|typing at the end, per key p99, ms"; do
    name=${figure#*|}; figure=${figure%%|*}
    w=$(value wrenlet "$figure"); f=$(value featherpad "$figure")
    m=$(value mousepad "$figure"); g=$(value gedit "$figure")
    awk -v n="$name" -v w="$w" -v f="$f" -v m="$m" -v g="$g" 'BEGIN {
      best = ""
      split(f " " m " " g, peers, " ")
      for (i = 1; i <= 3; i++) if (peers[i] != "-" && peers[i] != "" && (best == "" || peers[i] + 0 < best + 0)) best = peers[i]
      rf = (f == "-" || f + 0 == 0 || w == "-") ? "-" : sprintf("%.2f", w / f)
      rb = (best == "" || best + 0 == 0 || w == "-") ? "-" : sprintf("%.2f", w / best)
      printf "  %-44s %9s %10s %9s %9s %8s %8s\n", n, w, f, m, g, rf, rb
    }'
  done
}

measure
