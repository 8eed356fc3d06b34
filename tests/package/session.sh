#!/usr/bin/env bash
# One session with the program, run inside a virtual X server as the user
# under test: open a file, add its unknown word to the user dictionary
# through the spelling dialog, and exit through the File menu.
#   session.sh PROGRAM FILE PICTURE
# Ends 0 when the program exited by itself with status 0; otherwise saves a
# picture of the screen to PICTURE and names the step that failed.
set -uo pipefail
program=$1 file=$2 picture=$3

fail() {
  echo "session: $*" >&2
  import -window root "$picture" 2>/dev/null || true
  kill "$pid" 2>/dev/null
  exit 1
}
# Waits (at most TRIES fifths of a second) for a visible window of the
# program whose title matches; prints its id.
#   window_matching PATTERN [TRIES]
window_matching() {
  local id
  for _ in $(seq "${2:-50}"); do
    for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
      [[ $(xdotool getwindowname "$id") =~ $1 ]] && { echo "$id"; return 0; }
    done
    sleep 0.2
  done
  return 1
}

"$program" "$file" &
pid=$!
dialog=
main=$(window_matching '^Wrenlet\+') || fail "no main window"
# F7 is the Spell Check button's key. A loaded machine may take the first
# key before the document window is ready. The window system shows a
# dialog's caption followed by the program's name.
for _ in 1 2 3; do
  xdotool windowfocus --sync "$main" key F7
  dialog=$(window_matching '^Spelling( — Wrenlet\+)?$' 25) && break
done
[ -n "$dialog" ] || fail "no spelling dialog after F7"
xdotool windowfocus --sync "$dialog" key alt+a
# The question 'Add "word" to dictionary?'.
question=$(window_matching '^Confirm( — Wrenlet\+)?$') || fail "no question after Add"
xdotool windowfocus --sync "$question" key alt+y
# "No errors found. Spell checking complete...".
message=$(window_matching '^Information( — Wrenlet\+)?$') || fail "no end of the run after Yes"
xdotool windowfocus --sync "$message" key Return
# Then the run is over: the main window is the only one left.
for _ in $(seq 50); do
  others=$(xdotool search --onlyvisible --pid "$pid" | grep -vx "$main")
  [ -z "$others" ] && break
  sleep 0.2
done
[ -z "$others" ] || fail "a window \"$(xdotool getwindowname "$(head -1 <<<"$others")")\" is still open after the run"
xdotool windowfocus --sync "$main" key alt+f
sleep 0.5
xdotool key x
for _ in $(seq 50); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
kill -0 "$pid" 2>/dev/null && fail "the program did not exit (a message box is open?)"
wait "$pid"
status=$?
[ "$status" = 0 ] || fail "the program exited with status $status"
exit 0
