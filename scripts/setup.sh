#!/usr/bin/env bash
# Installs what one kind of work needs, skipping what is already there, then
# configures and builds.
# Usage: scripts/setup.sh [--for run|test|fuzz] [--install-only] [build-dir]
#   run   building and running the editor (the default); builds the program
#   test  also what the tests and benchmarks need; builds everything
#   fuzz  also clang and its fuzzing runtime; builds nothing (fuzz/run.sh does)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
purpose=run
if [ "${1:-}" = "--for" ]; then
  purpose=${2:?}
  shift 2
fi
install_only=false
if [ "${1:-}" = "--install-only" ]; then
  install_only=true
  shift
fi
build=${1:-$root/build}

# Building and running: the compiler, Qt with its browser engine, the
# platform plug-ins, Qt's Russian texts for its own buttons and dialogs, a
# font, and Xvfb for machines without a display.
packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-webengine-dev qt6-webengine-dev-tools
  libgl-dev qt6-qpa-plugins libqt6svg6 qt6-translations-l10n fonts-dejavu-core
  xvfb xauth
)
case $purpose in
  run) ;;
  # The benchmarks' library, and the tools the install test checks the
  # desktop entry, the metadata and the Debian package with.
  test) packages+=(libbenchmark-dev desktop-file-utils appstream file dpkg-dev) ;;
  fuzz) packages+=(clang libclang-rt-14-dev) ;;
  *) echo "Unknown purpose '$purpose': use run, test or fuzz" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

$install_only && exit 0
case $purpose in
  run)
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" -j2 --target quillmere
    ;;
  test)
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$build" -j2
    ;;
esac
