#!/usr/bin/env bash
# Pages per second converting a text-heavy report to PDF: qrptool render on
# one worker and on two, and inkscape converting the same pages (written as
# EMF files) to PDF, measured in the same run. inkscape is skipped with a
# message when it is not installed (Debian package inkscape).
#
# usage: bench/tools/render-vs-inkscape.sh [BUILD_DIR] [PAGES]
#   BUILD_DIR  a build folder holding qrptool and make-text-heavy-report
#              (default build/tools); PAGES defaults to 1000.
#   INKSCAPE_PAGES=N converts only the first N pages with inkscape (it is slow).
set -euo pipefail

build=${1:-build/tools}
pages=${2:-1000}
qrptool=$build/tools/qrptool
maker=$build/bench/make-text-heavy-report
for program in "$qrptool" "$maker"; do
    [[ -x $program ]] || { echo "missing $program: build the targets qrptool and make-text-heavy-report" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/emf"
QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} "$maker" "$pages" "$work/report.qrp" "$work/emf" 2>/dev/null

# Runs a command and prints its wall time in seconds.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.2f", e - s }'
}

report() { # name pages seconds
    awk -v n="$1" -v p="$2" -v s="$3" 'BEGIN { printf "%-28s %5d pages in %7.2f s = %7.1f pages/s\n", n, p, s, p / s }'
}

echo "text-heavy report: $pages pages, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
for workers in 1 2; do
    report "qrptool render -j $workers" "$pages" "$(seconds "$qrptool" render "$work/report.qrp" -o "$work/q$workers.pdf" -j "$workers")"
done
cmp -s "$work/q1.pdf" "$work/q2.pdf" && echo "qrptool: -j 1 and -j 2 wrote the same bytes" || echo "qrptool: -j 1 and -j 2 differ!"

if ! command -v inkscape >/dev/null; then
    echo "inkscape: not installed (apt-get install inkscape); skipped"
    exit 0
fi
count=${INKSCAPE_PAGES:-$pages}
(( count > pages )) && count=$pages
files=()
for ((n = 1; n <= count; ++n)); do files+=("$work/emf/page-$n.emf"); done
report "inkscape --export-type=pdf" "$count" "$(seconds inkscape --export-type=pdf "${files[@]}")"
