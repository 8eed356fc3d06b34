#!/usr/bin/env bash
# Installs what is missing, builds Wrenlet+ and starts it.
#   ./run.sh [FILE]            start the editor, optionally on FILE
#   ./run.sh --install-desktop add Wrenlet+ to the desktop's menus and "Open With"
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

wrenlet_ensure_packages "${wrenlet_build_packages[@]}"
# The same build folder as ./test.sh, so neither rebuilds what the other built.
wrenlet_build "$WRENLET_ROOT/build" -- "${wrenlet_program_targets[@]}"

if [ "${1:-}" = "--install-desktop" ]; then
  exec "$WRENLET_ROOT/scripts/install-desktop.sh" "$WRENLET_ROOT/build/bin"
fi
exec "$WRENLET_ROOT/build/bin/wrenlet" "$@"
