#!/bin/bash
# Times KiV's drawing kit and Debian's LibreCAD reading the same DXF drawing,
# side by side in one run, each as a whole process: the kit through the
# benchmark program's --read-dxf, LibreCAD through its dxf2pdf command (which
# loads the drawing and prints it to PDF; it runs headless on Qt's offscreen
# platform). The drawing: 200,000 entities on 1,000 layers with 5,000 block
# references nested three deep, written by the same benchmark program.
#
#   bench/dxf-vs-librecad.sh [BENCH_PROGRAM] [ENTITIES] [RUNS]
#
# BENCH_PROGRAM defaults to the one `make bench` builds.
set -euo pipefail

bench=${1:-build/bench/bench/bench_OdDbDatabaseBench}
entities=${2:-200000}
runs=${3:-3}
command -v librecad >/dev/null || { echo "librecad is not installed (apt-get install librecad)" >&2; exit 1; }
[ -x "$bench" ] || { echo "no $bench: run make bench first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$bench" --write-dxf="$work/drawing.dxf" --entities="$entities"
echo "drawing: $entities entities, $(du -h "$work/drawing.dxf" | cut -f1)"

seconds() {  # runs the command, prints its wall time in seconds
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    echo "scale=3; ($end - $start) / 1000000000" | bc
}

best() {  # the best of $runs runs
    local b="" t
    for _ in $(seq "$runs"); do
        t=$(seconds "$@")
        if [ -z "$b" ] || [ "$(echo "$t < $b" | bc)" = 1 ]; then b=$t; fi
    done
    echo "$b"
}

ours=$(best "$bench" --read-dxf="$work/drawing.dxf")
theirs=$(best env QT_QPA_PLATFORM=offscreen librecad dxf2pdf -t "$work" "$work/drawing.dxf")
echo "KiV kit:          $ours s"
echo "LibreCAD dxf2pdf: $theirs s"
echo "ratio:            $(echo "scale=1; $theirs / $ours" | bc) x"
