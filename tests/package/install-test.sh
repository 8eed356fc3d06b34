#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) for a prefix that the
# desktop entry must quote, checks the tree, and runs the programs through
# their links: they find their folder, dictionary included, as installed.
#   tests/package/install-test.sh BUILD_FOLDER VERSION
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$1 version=$2
fail() { echo "FAILED: $*" >&2; exit 1; }
for tool in desktop-file-validate appstreamcli man; do
  command -v "$tool" >/dev/null 2>&1 || { echo "SKIPPED: $tool is missing"; exit 77; }
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
prefix='/opt/my $wrenlet'
DESTDIR=$stage cmake --install "$build" --prefix "$prefix" >/dev/null
"$here/check-installed.sh" "$stage" "$prefix"

tree=$stage$prefix
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tree/bin/wrenlet" --version)
[ "$out" = "Wrenlet+ $version" ] || fail "wrenlet --version says: $out"
printf 'The qzxwv cat.\n' >"$stage/notes.txt"
set +e
out=$(HOME=$stage XDG_CONFIG_HOME=$stage/config "$tree/bin/wrenlet-spell" "$stage/notes.txt" 2>&1)
status=$?
set -e
[ "$status" = 1 ] && [ "$out" = "$stage/notes.txt:1:5: qzxwv" ] || fail "wrenlet-spell through its link: $status $out"

# A session of each user with the staged program (root's, and nobody's when
# this runs as root) adds a word through the spelling dialog. Nothing lands
# in the program's folder, root included; a CUSTOM.DIC found there (left by
# an older version) is read, and the word goes to the user's own.
program_folder=$tree/lib/wrenlet
printf 'frobnitzz\r\n' >"$program_folder/CUSTOM.DIC"
chmod 644 "$program_folder/CUSTOM.DIC"
printf 'The qzxwv frobnitzz cat.\n' >"$stage/words.txt"
chmod 755 "$stage"
chmod 644 "$stage/words.txt"
listing() { (cd "$program_folder" && find . -printf '%p %s %m %T@\n' | sort); }
before=$(listing)
session() {
  local user=$1 home=$stage/home-$1
  mkdir -m 755 "$home"
  mkdir -m 700 "$home/run"
  local as=()
  if [ "$user" = nobody ]; then
    chown -R nobody:nogroup "$home"
    as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  fi
  env -i HOME="$home" PATH=/usr/bin:/bin XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run" \
    "${as[@]}" xvfb-run -a -s "-screen 0 1024x768x24" "$here/session.sh" "$tree/bin/wrenlet" "$stage/words.txt" \
    "$home/screen.png" || {
    cp -f "$home/screen.png" "$build/install-session-failure.png" 2>/dev/null || true
    fail "the session of $user (picture: $build/install-session-failure.png; the program's CUSTOM.DIC unread?)"
  }
  [ "$(listing)" = "$before" ] || fail "the session of $user wrote into the program's folder: $(diff <(echo "$before") <(listing))"
  [ "$(cat "$home/.config/wrenlet/CUSTOM.DIC")" = $'frobnitzz\r\nqzxwv\r' ] \
    || fail "the word of $user is not in its own CUSTOM.DIC: $(cat -A "$home/.config/wrenlet/CUSTOM.DIC" 2>&1)"
  grep -qxF "mniMRU1=$stage/words.txt" "$home/.config/wrenlet/Wrenlet.ini" || fail "no recent list in the settings of $user"
}
if command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1; then
  session "$(id -un)"
  if [ "$(id -u)" = 0 ]; then
    session nobody
  else
    echo "The session of a second user needs root; only $(id -un)'s ran"
  fi
else
  echo "No sessions: xvfb-run or xdotool is missing"
fi
echo "The build installs for the prefix \"$prefix\""
