#!/usr/bin/env bash
# Figures on a 1 MB real-world sheet: the document benchmarks, and
# `quillmere --normalize` as a whole process next to a pass of postcss (parse
# and stringify) over the same file, also as a whole process.
#
# Needs a built tree (scripts/setup.sh) and npm; the packages are fetched into
# a temporary folder, never into the project.
#   bench/real-world.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cd "$work"
npm pack --silent bootstrap@5.3.3 >/dev/null
tar xzf bootstrap-5.3.3.tgz
npm install --silent --no-audit --no-fund --no-save postcss@8 >/dev/null
# bootstrap.css is about 280 KB: four copies make a 1 MB sheet of real rules.
python3 - <<'PY'
src = open('package/dist/css/bootstrap.css', 'rb').read()
out = b''
while len(out) < 1024 * 1024:
    out += src
open('sheet.css', 'wb').write(out)
print(f"sheet: {len(out)} bytes, bootstrap.css x{len(out)//len(src)}")
PY
cat > postcss-pass.js <<'JS'
const fs = require('fs');
const postcss = require('postcss');
const css = fs.readFileSync(process.argv[2], 'utf8');
fs.writeFileSync('/dev/null', postcss.parse(css).toString());
JS

QM_BENCH_NO_MEMORY=1 "$build/bench/document/bench_document" "$work/sheet.css" \
    --benchmark_filter='RealWorld|EditCycle' --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true 2>/dev/null | grep -E 'median|Benchmark'

python3 - "$build/src/quillmere" <<'PY'
import statistics, subprocess, sys, time
def median_ms(cmd, n=15):
    times = []
    for _ in range(n):
        t = time.perf_counter()
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)
        times.append((time.perf_counter() - t) * 1000)
    return statistics.median(times)
q = median_ms([sys.argv[1], '--normalize', 'sheet.css', '-o', '/dev/null'])
p = median_ms(['node', 'postcss-pass.js', 'sheet.css'])
print(f"quillmere --normalize (whole process): {q:.1f} ms median of 15")
print(f"postcss parse+stringify (whole node process): {p:.1f} ms median of 15")
PY
