#!/usr/bin/env bash
# How well the checker judges real English: the tokens it flags in text
# that nobody here wrote (the GPL-3 licence, the bash and ls manual pages,
# the fortunes), against aspell and hunspell on the same text, and how many
# of a set of real-world misspellings each one catches. Not a timed test.
#   bench/spell/accuracy.sh BUILD [WORDLIST...]
# With word lists, a dictionary is built from each (by the build's mkdct)
# and measured in the same run beside the one the build made.
set -euo pipefail
build=${1:?usage: accuracy.sh BUILD [WORDLIST...]}
shift
root=$(cd "$(dirname "$0")/../.." && pwd)
checker="$build/bin/wrenlet-spell"
mkdct="$build/tools/mkdct/mkdct"
misspellings="$root/tests/data/misspellings.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The text: what Debian ships, rendered as a reader sees it.
corpus="$work/corpus.txt"
{
  cat /usr/share/common-licenses/GPL-3
  MANWIDTH=80 man bash 2>/dev/null | col -b
  MANWIDTH=80 man ls 2>/dev/null | col -b
  cat /usr/share/games/fortunes/fortunes 2>/dev/null || true
} > "$corpus"
grep -v '^#' "$misspellings" | cut -f1 > "$work/misspelt.txt"
: > "$work/empty.dic"

words=$(tr -c "A-Za-z'" '\n' < "$corpus" | grep -c '[A-Za-z]' || true)
pairs=$(wc -l < "$work/misspelt.txt")
echo "text: $(wc -c < "$corpus") bytes, $words words; misspellings: $pairs"
printf '%-34s %8s %9s %10s\n' checker flagged distinct caught
row() { # name, command reading the standard input and printing one flagged token a line
  local name=$1; shift
  local flagged distinct caught
  flagged=$("$@" < "$corpus" | wc -l)
  distinct=$("$@" < "$corpus" | sort -u | wc -l)
  caught=$("$@" < "$work/misspelt.txt" | wc -l)
  printf '%-34s %8d %9d %6d/%d\n' "$name" "$flagged" "$distinct" "$caught" "$pairs"
}
ours() { "$checker" -d "$1" -u "$work/empty.dic" - | sed 's/^[^ ]* //' || true; }
row "aspell (en_US)" aspell -d en_US list
row "hunspell (en_US)" hunspell -d en_US -l
row "wrenlet-spell ($(basename "$(readlink -f "$build/bin/ENGLISH.DCT")"))" ours "$build/bin/ENGLISH.DCT"
for list in "$@"; do
  name=$(basename "$list")
  "$mkdct" "$list" "$work/$name.DCT" > /dev/null
  row "wrenlet-spell ($name)" ours "$work/$name.DCT"
done
