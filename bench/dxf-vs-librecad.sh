#!/bin/bash
# Times KiV and Debian's LibreCAD loading the same DXF drawing, side by side
# in one run, each as a whole process, with the peak memory of each: KiV
# reading the drawing with its kit and importing it into a database (layers,
# text styles, every entity into its elements) through the import
# benchmark's --import-dxf, LibreCAD through its dxf2pdf command (which
# loads the drawing and prints it to PDF; it runs headless on Qt's offscreen
# platform). The drawing: ENTITIES entities (texts among them) on 1,000
# layers with 5,000 block references nested three deep, written by the
# reader's benchmark program.
#
#   bench/dxf-vs-librecad.sh [BENCH_DIR] [ENTITIES] [RUNS]
#
# BENCH_DIR defaults to the folder of the programs `make bench` builds.
set -euo pipefail

dir=${1:-build/bench/bench}
entities=${2:-200000}
runs=${3:-3}
writer=$dir/bench_OdDbDatabaseBench
importer=$dir/bench_DbDumperBench
command -v librecad >/dev/null || { echo "librecad is not installed (apt-get install librecad)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (apt-get install time)" >&2; exit 1; }
for p in "$writer" "$importer"; do
    [ -x "$p" ] || { echo "no $p: run make bench first" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$writer" --write-dxf="$work/drawing.dxf" --entities="$entities"
echo "drawing: $entities entities, $(du -h "$work/drawing.dxf" | cut -f1)"

run() {  # runs the command, prints its wall time in seconds and its peak memory in kB
    local start end
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 1; }
    end=$(date +%s%N)
    echo "$(echo "scale=3; ($end - $start) / 1000000000" | bc) $(cat "$work/peak")"
}

best() {  # the best time of $runs runs, and the largest peak
    local b="" m=0 t k
    for _ in $(seq "$runs"); do
        read -r t k < <(run "$@")
        if [ -z "$b" ] || [ "$(echo "$t < $b" | bc)" = 1 ]; then b=$t; fi
        if [ "$k" -gt "$m" ]; then m=$k; fi
    done
    echo "$b $m"
}

read -r ours ourpeak < <(best "$importer" --import-dxf="$work/drawing.dxf")
read -r theirs theirpeak < <(best env QT_QPA_PLATFORM=offscreen librecad dxf2pdf -t "$work" "$work/drawing.dxf")
echo "KiV import:       $ours s, peak $((ourpeak / 1024)) MB"
echo "LibreCAD dxf2pdf: $theirs s, peak $((theirpeak / 1024)) MB"
echo "time ratio:       $(echo "scale=1; $theirs / $ours" | bc) x"
echo "memory ratio:     $(echo "scale=1; $theirpeak / $ourpeak" | bc) x"
