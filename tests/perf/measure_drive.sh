#!/usr/bin/env bash
# The measured drive at each graphics quality level: a scripted 30 s drive on the open map at
# 1280x720 in a virtual X server, drawn by Mesa's llvmpipe with two rasterizer threads. Prints one
# Markdown table row per level (median and 95th percentile frame time, draw calls per frame,
# peak resident memory), then the memory of boot -> menu -> drive -> menu -> drive.
#   tests/perf/measure_drive.sh [build dir] [levels...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../../build}"
shift || true
levels=("${@:-low medium high}")
game="$build/src/apps/smokeline"
[ -x "$game" ] || { echo "no game at $game (build it first)" >&2; exit 2; }
export LP_NUM_THREADS=2
run() {
    xvfb-run -a -s "-screen 0 1920x1080x24" "$game" --windowed --width 1280 --height 720 "$@" 2>/dev/null
}
value() { grep "\"$1\"" | sed -E 's/.*"value":"?([^",}]*)"?.*/\1/'; }
echo "| level | median frame | p95 frame | fps (median) | CPU per frame | draw calls | peak RSS |"
echo "|---|---|---|---|---|---|---|"
for level in ${levels[*]}; do
    out="$(run --store :memory: --quality "$level" --script "$here/drive_30s.txt")"
    median="$(value render.frameMedianMs <<<"$out")"
    p95="$(value render.frameP95Ms <<<"$out")"
    calls="$(value render.drawCalls <<<"$out")"
    peak="$(value render.peakResidentMb <<<"$out")"
    cpu="$(value render.cpuMsPerFrame <<<"$out")"
    printf "| %s | %.1f ms | %.1f ms | %.0f | %.1f ms | %s | %.0f MB |\n" "$level" "$median" "$p95" \
        "$(awk -v m="$median" 'BEGIN { print 1000 / m }')" "$cpu" "$calls" "$peak"
done
out="$(run --store :memory: --script "$here/menu_drive_twice.txt" || true)"
echo
echo "boot -> menu -> drive -> menu -> drive (level chosen from the device):"
grep '"render.residentMb"\|"render.peakResidentMb"\|"render.residentGrowthMb"' <<<"$out" |
    sed -E 's/.*"args":\["([^"]*)"\],"line":([0-9]+),"value":([^,}]*).*/  line \2: \1 = \3/'
