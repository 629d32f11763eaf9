#!/usr/bin/env bash
# Builds the whole test suite with the address and undefined-behaviour
# sanitizers (a build folder of its own) and runs it through CTest. Any
# finding stops the test that made it, which then fails.
# Usage: scripts/test-sanitizers.sh [ctest arguments]
#   SANITIZER_BUILD=dir   build folder (default build-asan)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SANITIZER_BUILD:-$root/build-asan}

flags="-O1 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DQUILLMERE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2

# Leaks are looked for only in the tests that use no browser: the browser
# engine keeps its process-wide caches to the end on purpose.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$root/scripts/lsan.supp:print_suppressions=0}
export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$build"
# The install test packs the program it finds in the build; a sanitized one
# says nothing about the package, so it runs in the normal pass only.
ctest --output-on-failure -j2 -E '^install$' "$@"
