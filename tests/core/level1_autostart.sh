#!/usr/bin/env bash
# The first level run headless by the game binary: the vehicle spawns, --autostart presses start,
# and the player gets the vehicle after the three-second count-down (180 frames at 60 per second).
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
run() {  # frames, extra options...
  local frames="$1"; shift
  "$bin" --headless --frames "$frames" --scene Level1 --data-dir "$tmp/data" --log "$tmp/log" "$@" >"$tmp/out" 2>&1 ||
    { echo "FAIL: exit status $? for $frames frames $*"; cat "$tmp/out"; fail=1; }
}
run 240 --autostart
got=$(grep -xE "Spawned Player|Started Count Down|Started Game" "$tmp/log" | tr '\n' '|')
[ "$got" = "Spawned Player|Started Count Down|Started Game|" ] || { echo "FAIL autostart: log lines were '$got'"; cat "$tmp/log"; fail=1; }
run 170 --autostart
grep -qx "Started Game" "$tmp/log" && { echo "FAIL: the game started before the count-down ended"; fail=1; }
run 240
grep -qx "Spawned Player" "$tmp/log" || { echo "FAIL: no vehicle spawned without --autostart"; fail=1; }
grep -qx "Started Count Down" "$tmp/log" && { echo "FAIL: started without --autostart"; fail=1; }
if [ $fail = 0 ]; then echo "level 1 autostart checks passed"; fi
exit $fail
