#!/usr/bin/env bash
# Time and peak memory of qrptool rendering a page of one 1,000,000-character
# string to SVG (the string runs from the page far off its right edge).
#
#   bench/tools/svg-bounds.sh QRPTOOL [RECORDS]
#
# RECORDS (default 1) such strings, one row below the other. Prints the exit
# status, qrptool's message, the wall-clock time, the peak resident size and
# the size of the SVG written (if any), as /usr/bin/time -v measures them.
set -euo pipefail
qrptool=${1:?usage: svg-bounds.sh QRPTOOL [RECORDS]}
records=${2:-1}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_long_text_emf.py" 1000000 "$records" "$work/long.emf"
status=0
/usr/bin/time -v "$qrptool" render "$work/long.emf" -o "$work/long.svg" 2>"$work/time" || status=$?
echo "exit status: $status"
grep -E '^qrptool:|Elapsed|Maximum resident' "$work/time" | sed 's/^\t//'
if [ -f "$work/long.svg" ]; then echo "svg bytes: $(stat -c %s "$work/long.svg")"; else echo "svg bytes: none written"; fi
