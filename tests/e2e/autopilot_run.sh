#!/usr/bin/env bash
# The game binary as a player would start it: the start scene loads the current wave's level and
# --autopilot plays it headless; afterwards the prefs command shows the coins and the open wave.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --autopilot --frames 18000 --data-dir "$tmp/data" --log "$tmp/log" >"$tmp/out" 2>&1 ||
  { echo "FAIL: exit status $?"; cat "$tmp/out"; exit 1; }
grep -qx "Finished Game With Success" "$tmp/log" || { echo "FAIL: no success"; cat "$tmp/log"; exit 1; }
next=$("$bin" prefs get NextWaveIndex --data-dir "$tmp/data")
[ "$next" = "1" ] || { echo "FAIL: NextWaveIndex is '$next', expected 1"; exit 1; }
coins=$("$bin" prefs get Currency --data-dir "$tmp/data")
[ "${coins:-0}" -gt 0 ] || { echo "FAIL: Currency is '$coins'"; exit 1; }
echo "autopilot run passed: Currency $coins"
