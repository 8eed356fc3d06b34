#!/usr/bin/env bash
# Checks an installed tree: the program's folder and its links, and that the
# desktop's own checkers accept the desktop entry, the AppStream data and the
# manual pages.
#   check-installed.sh ROOT PREFIX
# ROOT is where the tree is (DESTDIR, or "" for the system); PREFIX the prefix
# it was installed for. Prints what is wrong and ends 1, or ends 0.
set -euo pipefail
tree=$1$2
prefix=$2
fail() { echo "FAILED: $*" >&2; exit 1; }

for file in lib/wrenlet/wrenlet lib/wrenlet/wrenlet-spell lib/wrenlet/libwrenlet-print.so lib/wrenlet/ENGLISH.DCT \
            lib/wrenlet/ENGLISH.CAP lib/wrenlet/ENGLISH.TIR lib/wrenlet/Wren3x.hlp lib/wrenlet/readme.txt \
            share/doc/wrenlet/copyright share/doc/wrenlet/readme.txt \
            share/icons/hicolor/scalable/apps/wrenlet.svg share/icons/hicolor/16x16/apps/wrenlet.png \
            share/icons/hicolor/256x256/apps/wrenlet.png; do
  [ -f "$tree/$file" ] || fail "$file is not installed"
done
# The print system is loaded when the program first prints: what it needs must be there.
missing=$(ldd "$tree/lib/wrenlet/libwrenlet-print.so" | grep 'not found' || true)
[ -z "$missing" ] || fail "the print system lacks $missing"
for program in wrenlet wrenlet-spell; do
  [ "$(readlink "$tree/bin/$program")" = "../lib/wrenlet/$program" ] || fail "bin/$program is no link to the program"
done

entry=$tree/share/applications/wrenlet.desktop
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop entry: $report"
[ -z "$report" ] || fail "desktop entry: $report"
# The entry starts the link in bin, quoted and escaped as desktop entries want.
exec_line=$(grep '^Exec=' "$entry")
expected=$(cmake -DPROGRAM="$prefix/bin/wrenlet" -P "$(dirname "$0")/../../cmake/DesktopExec.cmake")
[ "$exec_line" = "Exec=$expected %F" ] || fail "the desktop entry says $exec_line"

# Other programs' data may stand beside ours.
metainfo=$(ls "$tree"/share/metainfo/*wrenlet.metainfo.xml)
[ "$(wc -l <<<"$metainfo")" = 1 ] || fail "AppStream data: $metainfo"
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "AppStream data: $(appstreamcli validate --no-net "$metainfo")"

for page in wrenlet wrenlet-spell; do
  warnings=$(mktemp)
  text=$(MANWIDTH=80 man --warnings -l "$tree/share/man/man1/$page.1.gz" 2>"$warnings") || fail "man -l $page"
  [ -s "$warnings" ] && fail "man $page: $(cat "$warnings")"
  rm -f "$warnings"
  for heading in NAME SYNOPSIS OPTIONS FILES "EXIT STATUS"; do
    grep -q "^$heading" <<<"$text" || fail "the page $page has no $heading"
  done
done
exit 0
