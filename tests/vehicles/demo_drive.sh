#!/usr/bin/env bash
# The headless demo scene drives its vehicle with scripted input: the logged speed passes 50 km/h
# under throttle and falls under the brakes.
set -euo pipefail
game="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$game" --headless --scene VehicleDemo --frames 600 --data-dir "$dir/data" --log "$dir/log.txt" >/dev/null 2>&1
speeds=$(sed -n 's/^Vehicle speed: \([0-9.]*\) km\/h$/\1/p' "$dir/log.txt")
count=$(echo "$speeds" | grep -c . || true)
top=$(echo "$speeds" | sort -g | tail -1)
last=$(echo "$speeds" | tail -1)
echo "speed lines: $count, top: $top km/h, last: $last km/h"
[ "$count" -ge 9 ] || { echo "FAIL: expected a speed line per second"; exit 1; }
awk -v t="$top" 'BEGIN { exit !(t >= 50) }' || { echo "FAIL: never reached 50 km/h"; exit 1; }
awk -v l="$last" -v t="$top" 'BEGIN { exit !(l < t / 2) }' || { echo "FAIL: the brakes did not slow it"; exit 1; }
if grep -q "^error" "$dir/log.txt"; then grep "^error" "$dir/log.txt"; echo "FAIL: errors in the log"; exit 1; fi
echo "ok"
