#!/usr/bin/env bash
# Installs what is missing, builds Wrenlet+ with its tests and runs every test.
#   ./test.sh              the normal build in build/
#   ./test.sh --sanitize   AddressSanitizer and UndefinedBehaviorSanitizer, in build-sanitize/
#   ./test.sh --no-fuzz    the normal run without the few seconds of each fuzz target
# Extra arguments after -- go to ctest, for example: ./test.sh -- -R Profile
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

folder="$WRENLET_ROOT/build"
options=(-DWRENLET_BUILD_TESTS=ON -DWRENLET_BUILD_BENCH=ON -DWRENLET_WERROR=ON)
ctest_args=()
fuzz=1
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) folder="$WRENLET_ROOT/build-sanitize"; options+=(-DWRENLET_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug); fuzz=0 ;;
    --no-fuzz) fuzz=0 ;;
    --) shift; ctest_args=("$@"); break ;;
    *) echo "unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

wrenlet_ensure_packages "${wrenlet_build_packages[@]}" "${wrenlet_test_packages[@]}" "${wrenlet_package_packages[@]}"
# The fuzz targets build with clang and its libFuzzer.
[ "$fuzz" = 1 ] && wrenlet_ensure_clang
wrenlet_build "$folder" "${options[@]}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
(cd "$folder" && ctest --output-on-failure --parallel "$(nproc)" --timeout 300 "${ctest_args[@]}")
[ "$fuzz" = 1 ] && [ ${#ctest_args[@]} -eq 0 ] && "$WRENLET_ROOT/tests/fuzz/run.sh" --time 5 --seed 1
exit 0
