#!/usr/bin/env bash
# Daily wins through the game binary, headless, the autopilot driving an armed war rig: the first
# win of a date pays its points and bonus, a second game of that date pays nothing (and says so),
# the first win of another date pays again, and no campaign key moves. Which dates the autopilot
# wins depends on the content, so it plays candidate dates until two of them are won; a lost
# game on the way must pay nothing too.
set -u
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
data="$tmp/data"
pref() { "$bin" prefs get "$1" --data-dir "$data"; }
labels() { python3 "$here/../support/dump_labels.py" "$1" "$2"; }
"$bin" prefs set Currency int 100 --data-dir "$data" >/dev/null
"$bin" prefs set NextWaveIndex int 3 --data-dir "$data" >/dev/null
"$bin" prefs set SelectedWaveIndex int 2 --data-dir "$data" >/dev/null
"$bin" prefs set SelectedPlayerVehicleIndex int 4 --data-dir "$data" >/dev/null
"$bin" prefs set WarRigOwned int 1 --data-dir "$data" >/dev/null
for w in Plow RoofSaw WheelBlades; do "$bin" prefs set "WarRig_$w" int 1 --data-dir "$data" >/dev/null; done

game=0
play() {  # date → sets won (1/0), paid (coins), note (the result panel's daily line)
  game=$((game + 1)); local out="$tmp/game$game"; mkdir -p "$out"
  local after=$'wait until "Loaded scene MainMenu" 600\nwait 3'
  [ "${2:-}" = enter ] && after=$'press Return\nwait 2\nrelease Return\nwait 2\nexpect "Restarting Game"'
  python3 - "$here/daily_win.play" "$out/run.play" "$out" "$after" <<'PY'
import sys
src, dst, out, after = sys.argv[1:]
open(dst, "w").write(open(src).read().replace("@OUT@", out).replace("@AFTER@", after))
PY
  local before; before=$(pref Currency)
  "$bin" --headless --autopilot --seed 5 --dt 0.05 --daily-date "$1" --data-dir "$data" --play "$out/run.play" \
    --log "$out/log" >"$out/out" 2>&1 || { echo "FAIL: the game of $1"; cat "$out/out"; fail=1; }
  won=0; grep -qx "Finished Game With Success" "$out/log" && won=1
  paid=$(( $(pref Currency) - before ))
  note=$(labels "$out/result.json" /DailyNote | cut -f2)
  if [ $won = 1 ]; then  # the win panel: RESTART and QUIT, no NEXT WAVE
    local buttons; buttons=$(labels "$out/result.json" /WaveOver/Panel/ | grep /Caption | cut -f2 | tr '\n' ' ')
    [ "$buttons" = "RESTART QUIT " ] || { echo "FAIL: $1: the win panel's buttons read '$buttons'"; fail=1; }
  fi
  local shown=0 n; for n in $(labels "$out/result.json" /Panel/ | grep -E '/(Earned|Bonus)	' | cut -f2); do shown=$((shown + n)); done
  [ "${shown:-x}" = "$paid" ] || { echo "FAIL: $1: the panel shows ${shown:-nothing} coins earned, the balance moved by $paid"; fail=1; }
  echo "$1: $(grep -m1 '^Daily wave' "$out/log" | cut -d: -f2-), won $won, paid $paid, '$note'"
}

wins=()
for date in 2026-12-23 2026-12-22 2026-12-20 2026-12-28 2026-12-24 2027-01-05 2027-01-09 2027-01-13; do
  play "$date"
  if [ $won = 0 ]; then
    [ "$paid" = 0 ] && [ "$note" = "A lost daily wave pays no coins." ] || { echo "FAIL: a lost daily wave paid $paid ('$note')"; fail=1; }
    continue
  fi
  [ "$paid" -gt 0 ] && [ "$note" = "First daily win today: coins paid." ] || { echo "FAIL: the first win of $date paid $paid ('$note')"; fail=1; }
  [ "$(pref DailyWaveWonDate)" = "$date" ] || { echo "FAIL: DailyWaveWonDate is '$(pref DailyWaveWonDate)'"; fail=1; }
  wins+=("$date")
  if [ ${#wins[@]} = 1 ]; then
    play "$date" enter  # and Enter on its result panel restarts the daily wave
    [ "$paid" = 0 ] || { echo "FAIL: the second game of $date paid $paid"; fail=1; }
    if [ $won = 1 ]; then want="Already won today: no coins this time."; else want="A lost daily wave pays no coins."; fi
    [ "$note" = "$want" ] || { echo "FAIL: the second game of $date says '$note', not '$want'"; fail=1; }
  else
    break
  fi
done
[ ${#wins[@]} = 2 ] || { echo "FAIL: the autopilot won ${#wins[@]} of the candidate dates, two are needed"; fail=1; }
keys=$("$bin" prefs list --data-dir "$data" | grep -E '^(NextWaveIndex|SelectedWaveIndex) ' | tr '\n' '|')
[ "$keys" = "NextWaveIndex int 3|SelectedWaveIndex int 2|" ] || { echo "FAIL: campaign keys moved: $keys"; fail=1; }
if [ $fail = 0 ]; then echo "daily wins passed: paid on ${wins[*]}, coins now $(pref Currency)"; fi
exit $fail
