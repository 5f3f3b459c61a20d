#!/usr/bin/env bash
# Keyboard and gamepad players have no pointer: Submit (Enter, gamepad A) presses the shown
# panel's default button (in the garage: the PLAY button). Played headless by a script from the
# garage into the first wave's level.
set -u
bin="$1"
src="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --play "$src/tests/e2e/keyboard_start.play" --data-dir "$tmp/data" --log "$tmp/log" >"$tmp/out" 2>&1 ||
  { echo "FAIL: exit status $?"; cat "$tmp/out"; exit 1; }
grep -qx "Started Count Down" "$tmp/log" || { echo "FAIL: Enter did not start the count-down"; cat "$tmp/log"; exit 1; }
echo "keyboard start passed"
