#!/usr/bin/env bash
# Adds Wrenlet+ to the desktop's menus and "Open With": the desktop entry goes
# to $XDG_DATA_HOME/applications, the icon to the hicolor theme beside it.
#   scripts/install-desktop.sh PROGRAM_FOLDER
# PROGRAM_FOLDER holds the program file "wrenlet" (build/bin for ./run.sh).
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 PROGRAM_FOLDER" >&2
  exit 2
fi
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# The physical path, as the running program sees itself.
folder=$(cd "$1" && pwd -P)
program="$folder/wrenlet"
if [ ! -x "$program" ]; then
  echo "$0: no program file at $program" >&2
  exit 1
fi

data=${XDG_DATA_HOME:-}
[[ $data == /* ]] || data="$HOME/.local/share"

# Exec's program argument as desktop entries require it: "%" doubled, the
# argument quoted when it holds a reserved character, then the escapes of
# every string value. The editor writes its own entry by the same rules.
exec_program() {
  local argument=${1//%/%%} reserved=$' \t\n"\'\\><~|&;$*?#()`' i quote=0
  for ((i = 0; i < ${#argument}; i++)); do
    [[ $reserved == *"${argument:i:1}"* ]] && quote=1
  done
  if [ $quote -eq 1 ]; then
    local quoted='' c
    for ((i = 0; i < ${#argument}; i++)); do
      c=${argument:i:1}
      case $c in
        '"' | '`' | '$' | '\') quoted+="\\$c" ;;
        *) quoted+=$c ;;
      esac
    done
    argument="\"$quoted\""
  fi
  local stored='' c
  for ((i = 0; i < ${#argument}; i++)); do
    c=${argument:i:1}
    case $c in
      '\') stored+='\\' ;;
      $'\n') stored+='\n' ;;
      $'\t') stored+='\t' ;;
      $'\r') stored+='\r' ;;
      *) stored+=$c ;;
    esac
  done
  printf '%s' "$stored"
}

template=''
IFS= read -r -d '' template <"$root/resources/wrenlet.desktop.in" || true
exec_value=$(exec_program "$program")
entry=${template/@WRENLET_EXEC@/"$exec_value"}

applications="$data/applications"
icons="$data/icons/hicolor/scalable/apps"
mkdir -p "$applications" "$icons"
# Written beside its place and renamed, so a menu never reads half an entry.
temporary=$(mktemp "$applications/.wrenlet.desktop.XXXXXX")
printf '%s' "$entry" >"$temporary"
chmod 644 "$temporary"
mv -f "$temporary" "$applications/wrenlet.desktop"
install -m 644 "$root/resources/wrenlet.svg" "$icons/wrenlet.svg"
if command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database -q "$applications" || true
fi
echo "Wrenlet+ is in the menus: $applications/wrenlet.desktop"
