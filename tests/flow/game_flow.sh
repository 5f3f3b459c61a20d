#!/usr/bin/env bash
# A player's way through the game binary, headless: the boot screen into the garage, a free-drive
# level through the loading screen and its finish gate into the next, its pause menu back to the
# garage, a wave paused and resumed with Escape; then CONTINUE in a second run, and a stored level
# that is not in the game.
set -u
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
run() {  # run NAME SCRIPT: one headless run on the shared data directory
  "$bin" --headless --play "$here/$2" --data-dir "$tmp/data" --log "$tmp/$1.log" >"$tmp/$1.out" 2>&1 ||
    { echo "FAIL: $1 run"; cat "$tmp/$1.out"; fail=1; }
}
pref() { "$bin" prefs get "$1" --data-dir "$tmp/data"; }

run flow game_flow.play
got=$(grep -E "^Loaded scene|^Paused Game|^Paused Level" "$tmp/flow.log" | tr '\n' '|')
want="Loaded scene Boot|Loaded scene MainMenu|Loaded scene Loading|Loaded scene FreeDriveHighway|Loaded scene Loading|Loaded scene FreeDriveFarm|Paused Level|Loaded scene MainMenu|Loaded scene Highway|Paused Game True|Paused Game False|Paused Game True|Paused Game False|"
[ "$got" = "$want" ] || { echo "FAIL: the way through was"; echo "  $got"; echo "expected"; echo "  $want"; fail=1; }
[ "$(pref menuIndex)" = "0" ] || { echo "FAIL: menuIndex is '$(pref menuIndex)'"; fail=1; }
[ "$(pref startButton)" = "1" ] || { echo "FAIL: startButton is '$(pref startButton)'"; fail=1; }
[ "$(pref lastLevel)" = "FreeDriveFarm" ] || { echo "FAIL: lastLevel is '$(pref lastLevel)'"; fail=1; }

"$bin" prefs set menuIndex int 4 --data-dir "$tmp/data" >/dev/null
run continue continue_game.play
grep -q "^Loaded scene FreeDriveFarm" "$tmp/continue.log" || { echo "FAIL: CONTINUE did not open FreeDriveFarm"; cat "$tmp/continue.log"; fail=1; }
[ "$(pref menuIndex)" = "0" ] || { echo "FAIL: menuIndex after the second start is '$(pref menuIndex)'"; fail=1; }
[ "$(pref lastLevel)" = "FreeDriveFarm" ] || { echo "FAIL: SAVE & QUIT stored lastLevel '$(pref lastLevel)'"; fail=1; }

"$bin" prefs set lastLevel string Nowhere --data-dir "$tmp/data" >/dev/null
run unknown continue_unknown.play
errors=$(grep -c "Scene 'Nowhere' is not in the build list" "$tmp/unknown.log")
[ "$errors" = "1" ] || { echo "FAIL: $errors error lines for the unknown level"; cat "$tmp/unknown.log"; fail=1; }

if [ $fail = 0 ]; then echo "game flow checks passed"; fi
exit $fail
