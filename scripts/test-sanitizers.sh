#!/usr/bin/env bash
# Builds the whole test suite with the address and undefined-behaviour
# sanitizers (a build folder of its own) and runs it through CTest. Any
# finding stops the test that made it, which then fails.
# Usage: scripts/test-sanitizers.sh [ctest arguments]
#   SANITIZER_BUILD=dir   build folder (default build-asan)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SANITIZER_BUILD:-$root/build-asan}
"$root/scripts/setup.sh" --for test --install-only

flags="-O1 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DQUILLMERE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2

# The browser engine frees some objects with a size of their base class (its
# own allocator does not mind); that check would stop every browser test in
# code that is not ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:new_delete_type_mismatch=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Leaks are reported everywhere but in the browser engine and the font
# library it starts, which keep process-wide objects to the end on purpose.
printf 'leak:%s\n' libQt6WebEngineCore.so libfontconfig.so >"$build/lsan.supp"
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$build/lsan.supp:print_suppressions=0}
export QTWEBENGINE_DISABLE_SANDBOX=1
cd "$build"
# The install test packs the program it finds in the build; a sanitized one
# says nothing about the package, so it runs in the normal pass only.
ctest --output-on-failure -j2 -E '^install$' "$@"
