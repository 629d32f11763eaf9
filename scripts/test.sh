#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" --for test "$root/build"
cd "$root/build"
export QTWEBENGINE_DISABLE_SANDBOX=1
ctest --output-on-failure -j2 "$@"
