#!/usr/bin/env bash
# Builds the Debian package, installs it, checks the installed files, runs the
# installed program as an ordinary user under a virtual X server, and removes
# the package again.
#   tests/package/package-test.sh PACKAGE_BUILD_FOLDER
# Ends 77 (skipped) where it cannot run: not root, no apt-get, or a wrenlet
# package installed already (which it leaves alone).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
folder=$1

skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
[ "$(id -u)" = 0 ] || skip "installing a package needs root"
command -v apt-get >/dev/null 2>&1 || skip "no apt-get on this machine"
installed() { dpkg-query -W -f='${Status}' wrenlet 2>/dev/null | grep -q 'install ok installed'; }
# Decided before the build, which takes a minute; asked again under the lock.
installed && skip "a wrenlet package is installed already"

package=$("$root/scripts/package.sh" "$folder" | tee /dev/stderr | tail -1)
[ -f "$package" ] || fail "no package was built"
case $(basename "$package") in
  wrenlet_*_"$(dpkg --print-architecture)".deb) ;;
  *) fail "the package is named $(basename "$package")" ;;
esac

# One machine, one installed wrenlet: test runs of several build folders
# take turns from here to the removal.
lock_folder=/run/lock
[ -d "$lock_folder" ] || lock_folder=/tmp
exec 9>"$lock_folder/wrenlet-package-test.lock"
flock -w 900 9 || fail "another package test holds the lock"
installed && skip "a wrenlet package is installed already"

remove() { apt-get purge -y -qq -o DPkg::Lock::Timeout=120 wrenlet >/dev/null 2>&1 || true; }
trap remove EXIT
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=120 "$package"

"$here/check-installed.sh" "" /usr || fail "the installed files"
[ "$(readlink -f /usr/bin/wrenlet)" = /usr/lib/wrenlet/wrenlet ] || fail "/usr/bin/wrenlet is no link to the program"

# The ordinary user: a home of its own, no display for --help and --version.
home=$(mktemp -d)
trap 'remove; rm -rf "$home"' EXIT
chmod 755 "$home"
mkdir -m 700 "$home/run"
printf 'The qzxwv cat.\n' >"$home/notes.txt"
chown -R nobody:nogroup "$home"
as_user() {
  env -i HOME="$home" PATH=/usr/bin:/bin XDG_CONFIG_HOME="$home/.config" XDG_RUNTIME_DIR="$home/run" \
    setpriv --reuid=65534 --regid=65534 --clear-groups "$@"
}
version=$(dpkg-deb -f "$package" Version)
for program in wrenlet wrenlet-spell; do
  out=$(as_user "/usr/bin/$program" --version) || fail "$program --version"
  grep -qF "$version" <<<"$out" || fail "$program --version says: $out"
  out=$(as_user "/usr/bin/$program" --help) || fail "$program --help"
  grep -qi "usage" <<<"$out" || fail "$program --help says: $out"
done
set +e
out=$(as_user /usr/bin/wrenlet-spell "$home/notes.txt")
status=$?
set -e
[ "$status" = 1 ] && grep -q 'qzxwv' <<<"$out" || fail "wrenlet-spell with the installed dictionary: $status $out"

if ! as_user xvfb-run -a -s "-screen 0 1024x768x24" "$here/session.sh" /usr/bin/wrenlet "$home/notes.txt" "$home/screen.png"; then
  cp -f "$home/screen.png" "$folder/session-failure.png" 2>/dev/null || true
  fail "the session with the installed program (picture: $folder/session-failure.png)"
fi
grep -qxF "mniMRU1=$home/notes.txt" "$home/.config/wrenlet/Wrenlet.ini" || fail "no recent list in the settings folder"
[ "$(cat "$home/.config/wrenlet/CUSTOM.DIC")" = $'qzxwv\r' ] || fail "the user word is not in the settings folder's CUSTOM.DIC"
[ ! -e /usr/lib/wrenlet/Wrenlet.ini ] && [ ! -e /usr/lib/wrenlet/CUSTOM.DIC ] || fail "the program wrote into its folder"

apt-get purge -y -qq -o DPkg::Lock::Timeout=120 wrenlet >/dev/null
for file in /usr/bin/wrenlet /usr/lib/wrenlet /usr/share/applications/wrenlet.desktop /usr/share/doc/wrenlet; do
  [ ! -e "$file" ] || fail "$file is left after removing the package"
done
echo "The package installs, runs as an ordinary user and removes cleanly: $(basename "$package")"
