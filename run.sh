#!/usr/bin/env bash
# Installs what is missing, builds Wrenlet+ and starts it.
#   ./run.sh [FILE]            start the editor, optionally on FILE
#   ./run.sh --install-desktop add Wrenlet+ to the desktop's menus and "Open With"
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

# Only what running needs: the test libraries come with ./test.sh.
wrenlet_ensure_packages "${wrenlet_build_packages[@]}"
# The same build folder as ./test.sh, so neither rebuilds what the other
# built; without the test libraries the folder is configured without tests.
options=()
wrenlet_installed libgtest-dev && wrenlet_installed libgmock-dev ||
  options=(-DWRENLET_BUILD_TESTS=OFF -DWRENLET_BUILD_BENCH=OFF)
wrenlet_build "$WRENLET_ROOT/build" "${options[@]}" -- "${wrenlet_program_targets[@]}"

if [ "${1:-}" = "--install-desktop" ]; then
  exec "$WRENLET_ROOT/scripts/install-desktop.sh" "$WRENLET_ROOT/build/bin"
fi
exec "$WRENLET_ROOT/build/bin/wrenlet" "$@"
