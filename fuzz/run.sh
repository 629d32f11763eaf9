#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, address and undefined-
# behaviour sanitizers) and runs each for a bounded time, seeded from the
# tests' fixtures. Prints one line per target: runs, seconds, corpus, result.
#
# Usage: fuzz/run.sh [seconds-per-target] [target ...]
#   FUZZ_BUILD=dir   build folder (default build-fuzz)
# A failing input is kept as <build>/artifacts/<target>-crash-*; run the
# target on that file alone to see the story again.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD:-$root/build-fuzz}
seconds=${1:-60}
shift || true
all=(sheetreader declarations normalise address selectornames tagcolouring sheetfile)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

"$root/scripts/setup.sh" --for fuzz --install-only || exit 1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMERE_FUZZ=ON \
  -DQUILLMERE_BUILD_TESTS=OFF -DQUILLMERE_BUILD_BENCH=OFF >/dev/null || exit 1
cmake --build "$build" -j2 --target $(printf 'fuzz_%s ' "${targets[@]}") || exit 1

# Seeds: where each target's inputs come from among the fixtures.
seeds() {
  local data=$root/tests/data
  case $1 in
    address) echo "$root/fuzz/seeds/address" ;;
    tagcolouring) echo "$data/preview" ;;
    declarations) echo "$root/fuzz/seeds/declarations $data/panelroundtrip $data/batch" ;;
    *) echo "$data/corpus $data/batch $data/panelroundtrip $data/badinput" ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
printf '%-14s %12s %8s %8s %8s  %s\n' target runs seconds corpus cov result
for t in "${targets[@]}"; do
  corpus=$build/corpus/$t
  mkdir -p "$corpus" "$build/artifacts" "$build/logs"
  for dir in $(seeds "$t"); do
    [ -d "$dir" ] || continue
    find "$dir" -maxdepth 1 -type f ! -name '*.md' -size -200k -exec cp -n {} "$corpus/" \;
  done
  log=$build/logs/$t.log
  start=$(date +%s)
  "$build/fuzz/fuzz_$t" "$corpus" -max_total_time="$seconds" -max_len=16384 -timeout=20 \
    -rss_limit_mb=2048 -dict="$root/fuzz/css.dict" -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$t-" >"$log" 2>&1
  rc=$?
  took=$(( $(date +%s) - start ))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  files=$(find "$corpus" -type f | wc -l)
  if [ $rc -eq 0 ]; then result=ok; else result="FAILED (see $log)"; status=1; fi
  printf '%-14s %12s %8s %8s %8s  %s\n' "$t" "${runs:-?}" "$took" "$files" "${cov:-?}" "$result"
done
exit $status
