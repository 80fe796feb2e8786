#!/usr/bin/env bash
# A report named on the command line opens its preview in front of the main
# window and active, on every start: the program is started again and again
# on a virtual X display under a window manager (openbox), and each time the
# preview must be the top one of the program's windows and the active one.
#
#   front_at_start_test.sh VIEWER MAKE_SAMPLE_REPORT [STARTS]
#
# Exits 77 (skipped) when Xvfb, openbox or the X tools are missing. The X
# server picks a free display itself (-displayfd), so runs side by side never
# meet on one display. The program's windows are told apart by their X ids:
# the main window is made before the preview, so the preview has the higher
# id.
set -uo pipefail

viewer=$1
make_sample=$2
starts=${3:-8}

for tool in Xvfb openbox xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

folder=$(mktemp -d)
wm=
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $wm 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$folder"' EXIT
for _ in $(seq 1 100); do
    [[ -s $folder/display ]] && break
    sleep 0.1
done
display=$(head -n 1 "$folder/display")
if [[ -z $display ]]; then
    echo "Xvfb did not start"
    exit 1
fi
export DISPLAY=:$display
QT_QPA_PLATFORM=offscreen "$make_sample" "$folder/report.qrp" 2 >/dev/null 2>&1 || exit 1
export QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done

# The ids of the program's managed windows, bottom to top.
windows_of() {
    local ids
    ids=$(xprop -root _NET_CLIENT_LIST_STACKING 2>/dev/null | sed -n 's/.*# //p' | tr -d ',')
    for id in $ids; do
        [[ "$(xprop -id "$id" _NET_WM_PID 2>/dev/null | awk '{print $3}')" == "$1" ]] && printf '%d\n' "$id"
    done
}

behind=0
for start in $(seq 1 "$starts"); do
    "$viewer" "$folder/report.qrp" >/dev/null 2>&1 &
    pid=$!
    mine=()
    for _ in $(seq 1 300); do
        mapfile -t mine < <(windows_of "$pid")
        ((${#mine[@]} >= 2)) && break
        sleep 0.1
    done
    # Time for a late activation of the main window to show, were there one.
    sleep 1
    mapfile -t mine < <(windows_of "$pid")
    active=$(printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | awk '{print $NF}')")
    preview=$(printf '%s\n' "${mine[@]}" | sort -n | tail -1)
    top=${mine[-1]:-none}
    if ((${#mine[@]} != 2)) || [[ $top != "$preview" || $active != "$preview" ]]; then
        echo "start $start: windows ${#mine[@]}, preview $preview, top $top, active $active"
        behind=$((behind + 1))
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null
done
echo "preview behind or inactive on $behind of $starts starts"
((behind == 0))
