#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor.
# Usage: scripts/run.sh [sheet.css]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" "$root/build"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: start the editor under Xvfb with  xvfb-run -a $root/build/src/quillmere ${1:-}" >&2
  exit 1
fi
exec "$root/build/src/quillmere" "$@"
