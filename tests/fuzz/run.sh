#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz/ and runs them side by side.
#   tests/fuzz/run.sh                        every target for 5 seconds
#   tests/fuzz/run.sh --time 3600 dictionary one target for an hour
#   tests/fuzz/run.sh --seed 1               the same random choices every run
# New inputs that widen the coverage go to build-fuzz/corpus/<target>/; an
# input that breaks a target is kept as build-fuzz/artifacts/<target>-crash-...
# (or -leak-, -timeout-) and the run fails. To keep a finding as a regression
# input, copy it into tests/fuzz/corpus/<target>/ under a name that says what
# it pins.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build="$root/build-fuzz"
seconds=5
seed=0
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --time) seconds=$2; shift ;;
    --seed) seed=$2; shift ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) targets+=("$1") ;;
  esac
  shift
done

cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DWRENLET_WERROR=ON >/dev/null
cmake --build "$build" --parallel "${WRENLET_JOBS:-$(nproc)}" >/dev/null

declare -A maxLength timeout
while read -r name length seconds_per_input; do
  maxLength[$name]=$length
  timeout[$name]=$seconds_per_input
done <"$build/targets.txt"
[ ${#targets[@]} -eq 0 ] && targets=("${!maxLength[@]}")

mkdir -p "$build/artifacts" "$build/logs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
pids=()
for name in "${targets[@]}"; do
  if [ -z "${maxLength[$name]:-}" ]; then
    echo "no fuzz target named $name (known: ${!maxLength[*]})" >&2
    exit 2
  fi
  mkdir -p "$build/corpus/$name"
  "$build/fuzz_$name" -max_total_time="$seconds" -seed="$seed" -timeout="${timeout[$name]}" -rss_limit_mb=2048 \
    -max_len="${maxLength[$name]}" -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$name-" \
    "$build/corpus/$name" "$here/corpus/$name" >"$build/logs/$name.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  name=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/logs/$name.log")
    echo "fuzz $name: ${runs:-?} inputs in ${seconds}s, no fault"
  else
    failed=1
    echo "fuzz $name: FAILED (log: build-fuzz/logs/$name.log)"
    grep -E 'ERROR|property broken|SUMMARY|Test unit written' "$build/logs/$name.log" | head -8 || true
  fi
done
exit $failed
