#!/usr/bin/env bash
# Level 1 run headless by the game binary with --autostart and nobody driving: wave 1 spawns when
# the count-down ends, the zombies walk up to the parked vehicle and strike until it is destroyed.
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --frames 2400 --scene Level1 --autostart --data-dir "$tmp/data" --log "$tmp/log" >"$tmp/out" 2>&1 ||
  { echo "FAIL: exit status $?"; cat "$tmp/out"; exit 1; }
got=$(grep -xE "Started Game|Finished Game With (Fail|Success)" "$tmp/log" | tr '\n' '|')
[ "$got" = "Started Game|Finished Game With Fail|" ] || { echo "FAIL: log lines were '$got'"; cat "$tmp/log"; exit 1; }
coins=$("$bin" prefs get Currency --data-dir "$tmp/data")
[ "$coins" = "0" ] || { echo "FAIL: Currency is '$coins', expected 0 (no kills, no bonus)"; exit 1; }
echo "level 1 wave checks passed"
