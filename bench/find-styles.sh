#!/usr/bin/env bash
# Figures for finding one's way in a sheet (bench/findstyles): the style
# filter at 10,000 styles, the unused check and a pick on Bootstrap 5.3.3's
# sheet with a page of a few hundred elements, the CSS colouring.
#
# Needs a built tree (scripts/setup.sh) and npm; Bootstrap is fetched into a
# temporary folder, never into the project.
#   bench/find-styles.sh [build-dir] [rounds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
rounds=${2:-9}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent bootstrap@5.3.3 >/dev/null && tar xzf bootstrap-5.3.3.tgz)
QTWEBENGINE_DISABLE_SANDBOX=1 "$build/bench/findstyles/bench_findstyles" \
    "$work/package/dist/css/bootstrap.css" "$rounds" 2>/dev/null
