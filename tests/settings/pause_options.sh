#!/usr/bin/env bash
# The pause panel's and the garage's options through the game binary, headless: what the player
# set is in the store once the panel closes (the next start restores it from there).
set -u
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
"$bin" --headless --scene Level1 --data-dir "$tmp/d" --play "$here/pause_options.play" --log "$tmp/log" >"$tmp/out" 2>&1 ||
  { echo "FAIL: the pause options play script"; cat "$tmp/out"; fail=1; }
for kv in "MasterVolume 0.25" "musicVolume -10" "qualityLevel 4" "aliasing 2" "shadowRes High"; do
  set -- $kv
  got=$("$bin" prefs get "$1" --data-dir "$tmp/d" 2>&1)
  [ "$got" = "$2" ] || { echo "FAIL: $1 is '$got', expected '$2'"; fail=1; }
done
"$bin" --headless --scene MainMenu --data-dir "$tmp/g" --play "$here/garage_options.play" --log "$tmp/glog" >"$tmp/gout" 2>&1 ||
  { echo "FAIL: the garage options play script"; cat "$tmp/gout"; fail=1; }
for kv in "MasterVolume 0.5" "sfxVolume -20" "qualityLevel 0" "aliasing 4" "texRes 3" "shadowQuality Disable" \
    "aniso 0" "renderScale 0.7"; do
  set -- $kv
  got=$("$bin" prefs get "$1" --data-dir "$tmp/g" 2>&1)
  [ "$got" = "$2" ] || { echo "FAIL: garage: $1 is '$got', expected '$2'"; fail=1; }
done
if [ $fail = 0 ]; then echo "pause and garage options checks passed"; fi
exit $fail
