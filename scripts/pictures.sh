#!/usr/bin/env bash
# Saves pictures of the program's windows for a person to look at: the about
# box, the properties sheet, the preferences pages, the spelling dialog, the
# tool bars and the customise dialog in a light and a dark palette, the first
# window on the screen, a printed page, the help viewer and the font dialog
# with its colour. Each is made twice: at scale 1 in FOLDER and at scale 2
# (QT_SCALE_FACTOR=2) in FOLDER/scale-2, on a screen of 1280 by 1024.
#   scripts/pictures.sh [FOLDER]      (default: build/pictures)
# The picture programs are the disabled "Screenshot" cases of the test
# programs; they run under a virtual X server so that the program's fonts show.
set -euo pipefail
source "$(dirname "$0")/common.sh"

folder=$(realpath -m "${1:-$WRENLET_ROOT/build/pictures}")
build="$WRENLET_ROOT/build"
programs=(platform_tests app_tests document_tests preferences_tests spell_windows_tests)
wrenlet_ensure_packages "${wrenlet_build_packages[@]}" "${wrenlet_test_packages[@]}"
wrenlet_build "$build" -DWRENLET_BUILD_TESTS=ON -- "${wrenlet_program_targets[@]}" "${programs[@]}"

for scale in 1 2; do
  out=$folder
  [ "$scale" = 1 ] || out="$folder/scale-$scale"
  mkdir -p "$out"
  for program in "${programs[@]}"; do
    WRENLET_SCREENSHOT_DIR="$out" WRENLET_PROGRAM_DIR="$build/bin" WRENLET_SOURCE_DIR="$WRENLET_ROOT" \
      QT_SCALE_FACTOR=$scale QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24" "$build/testbin/$program" \
      --gtest_also_run_disabled_tests --gtest_filter='*.DISABLED_*'
  done
done
echo "pictures in $folder and $folder/scale-2"
