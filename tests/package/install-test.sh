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
echo "The build installs for the prefix \"$prefix\""
