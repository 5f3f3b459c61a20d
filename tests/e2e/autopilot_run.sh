#!/usr/bin/env bash
# The game binary as a player would start it: the start scene opens the garage, --autopilot
# presses PLAY there, drives the level headless, quits the result panel back to the garage and
# plays the next wave; afterwards the prefs command shows the coins and the waves opened.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --autopilot --frames 18000 --data-dir "$tmp/data" --log "$tmp/log" >"$tmp/out" 2>&1 ||
  { echo "FAIL: exit status $?"; cat "$tmp/out"; exit 1; }
grep -qx "Finished Game With Success" "$tmp/log" || { echo "FAIL: no success"; cat "$tmp/log"; exit 1; }
garages=$(grep -cx "Loaded scene MainMenu" "$tmp/log")
[ "$garages" -ge 2 ] || { echo "FAIL: the run came back to the garage $garages times, expected 2 or more"; cat "$tmp/log"; exit 1; }
first=$(grep -nx "Finished Game With Success" "$tmp/log" | head -1 | cut -d: -f1)
tail -n +"$first" "$tmp/log" | grep -qx "Loaded scene MainMenu" || { echo "FAIL: no garage after the first win"; exit 1; }
next=$("$bin" prefs get NextWaveIndex --data-dir "$tmp/data")
[ "${next:-0}" -ge 1 ] || { echo "FAIL: NextWaveIndex is '$next', expected 1 or more"; exit 1; }
coins=$("$bin" prefs get Currency --data-dir "$tmp/data")
[ "${coins:-0}" -gt 0 ] || { echo "FAIL: Currency is '$coins'"; exit 1; }
echo "autopilot run passed: Currency $coins, NextWaveIndex $next, garage visits $garages"
