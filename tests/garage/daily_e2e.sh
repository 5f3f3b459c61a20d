#!/usr/bin/env bash
# The daily wave end to end through the game binary, headless, on a fixed date: by each input
# (keyboard, mouse, touch, gamepad) the garage's wave list shows the day's wave, plays it in its
# level with its modifier and roster, a wreck pays nothing and says so, RESTART keeps the daily
# wave with today's best, and no campaign key moves. A last run opens the garage again on a
# store with a garbled daily date: one error line, the button shows today's best and the payout
# still open.
set -u
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
date=2026-12-24

labels() { python3 "$here/../support/dump_labels.py" "$1" "$2"; }  # shown labels under a path of a dump
key() { printf 'press %s\nwait 2\nrelease %s' "$1" "$1"; }

declare -A open=([keyboard]="$(key Tab)" [mouse]='click label:"WAVES"' [touch]='tap label:"WAVES"' [gamepad]="$(key JoystickButton3)")
declare -A play=([keyboard]="$(key Return)" [mouse]='click Garage/WaveMenu/Panel/Daily' [touch]='tap Garage/WaveMenu/Panel/Daily'
                 [gamepad]="$(key JoystickButton0)")
declare -A start=([keyboard]="$(key Return)" [mouse]='click label:"START"' [touch]='tap label:"START"' [gamepad]="$(key JoystickButton0)")
declare -A restart=([keyboard]="$(key Return)" [mouse]='click label:"RESTART"' [touch]='tap label:"RESTART"' [gamepad]="$(key JoystickButton0)")

for how in keyboard mouse touch gamepad; do
  out="$tmp/$how"; data="$out/data"; mkdir -p "$out"
  "$bin" prefs set Currency int 500 --data-dir "$data" >/dev/null
  "$bin" prefs set NextWaveIndex int 3 --data-dir "$data" >/dev/null
  "$bin" prefs set SelectedWaveIndex int 2 --data-dir "$data" >/dev/null
  python3 - "$here/daily.play" "$out/run.play" "$out" "${open[$how]}" "${play[$how]}" "${start[$how]}" "${restart[$how]}" <<'PY'
import sys
src, dst, out, o, p, s, r = sys.argv[1:]
text = open(src).read().replace("@OUT@", out).replace("@OPEN@", o).replace("@PLAY@", p)
open(dst, "w").write(text.replace("@START@", s).replace("@RESTART@", r))
PY
  "$bin" --headless --dt 0.05 --seed 5 --daily-date $date --data-dir "$data" --play "$out/run.play" --log "$out/log" \
    >"$out/out" 2>&1 || { echo "FAIL ($how): the play script"; cat "$out/out"; fail=1; continue; }
  plan=$(grep -m1 "^Daily wave $date: " "$out/log")   # "Daily wave 2026-12-24: Farm, Night, 56 zombies"
  scene=$(echo "$plan" | sed -E 's/^[^:]*: ([^,]*), .*/\1/'); modifier=$(echo "$plan" | sed -E 's/^[^,]*, ([^,]*), .*/\1/')
  size=$(echo "$plan" | sed -E 's/.*, ([0-9]+) zombies$/\1/')
  grep -qx "Loaded scene $scene" "$out/log" || { echo "FAIL ($how): the daily level $scene did not load"; fail=1; }
  labels "$out/waves.json" /WaveMenu/Panel/Daily >"$out/button.txt"
  for want in "DAILY WAVE · DEC 24" "$scene · $modifier · $size zombies" "Today's best: not played yet" "First win today pays +"; do
    grep -qF "$want" "$out/button.txt" || { echo "FAIL ($how): the garage's daily button lacks '$want'"; cat "$out/button.txt"; fail=1; }
  done
  labels "$out/entrance.json" /Entrance >"$out/entrance.txt"
  python3 - "$out/entrance.txt" "$size" <<'PY' || { echo "FAIL ($how): the daily briefing"; cat "$out/entrance.txt"; fail=1; }
import re, sys
shown, size = open(sys.argv[1]).read(), int(sys.argv[2])
rows = sum(int(m) for m in re.findall(r"/Briefing/R\d/Label\t(\d+) x ", shown))
ok = rows == size and "/Banner/Wave\tDaily wave" in shown and "/Tip/Text\tDAILY WAVE DEC 24 · " in shown
sys.exit(0 if ok and "Today's first win pays" in shown else 1)
PY
  labels "$out/wrecked.json" /GameOver/Panel >"$out/wrecked.txt"
  for want in "/Earned	0" "/Bonus	0" "/DailyNote	A lost daily wave pays no coins." "/Wave	Daily wave"; do
    grep -qF "$want" "$out/wrecked.txt" || { echo "FAIL ($how): the wreck's panel lacks '$want'"; cat "$out/wrecked.txt"; fail=1; }
  done
  grep -c "^Daily wave $date" "$out/log" | grep -qx 1 || { echo "FAIL ($how): RESTART left or entered the daily wave again"; fail=1; }
  points=$("$bin" prefs get DailyWaveBestPoints --data-dir "$data")
  labels "$out/again.json" /Entrance/Briefing/Best | grep -qF "not won yet|$points points" ||
    { echo "FAIL ($how): the briefing after RESTART (best points '$points')"; labels "$out/again.json" /Entrance/Briefing; fail=1; }
  keys=$("$bin" prefs list --data-dir "$data" | grep -E '^(Currency|NextWaveIndex|SelectedWaveIndex|DailyWave[A-Za-z]*) ' | tr '\n' '|')
  want="Currency int 500|DailyWaveBestDate string $date|DailyWaveBestPoints int $points|NextWaveIndex int 3|SelectedWaveIndex int 2|"
  [ "$keys" = "$want" ] || { echo "FAIL ($how): store after a daily wreck: $keys"; echo "   expected $want"; fail=1; }
done

# Back in the garage the next day's store: a garbled won date, today's best shown, payout open.
out="$tmp/keyboard"; data="$out/data"
"$bin" prefs set DailyWaveWonDate string "24.12.2026?" --data-dir "$data" >/dev/null
printf 'wait until "Loaded scene MainMenu" 120\nwait 10\n%s\nwait 5\ndump %s/garage.json\nquit\n' "$(key Tab)" "$out" >"$out/garage.play"
"$bin" --headless --dt 0.05 --daily-date $date --data-dir "$data" --play "$out/garage.play" --log "$out/garage.log" \
  >"$out/garage.out" 2>&1 || { echo "FAIL: the garage with a garbled date"; cat "$out/garage.out"; fail=1; }
[ "$(grep -c 'DailyWaveWonDate' "$out/garage.log")" = 1 ] || { echo "FAIL: not one error line for the garbled date"; cat "$out/garage.log"; fail=1; }
labels "$out/garage.json" /WaveMenu/Panel/Daily | grep -qF "Today's best: $points points" ||
  { echo "FAIL: the button does not show today's best"; labels "$out/garage.json" /WaveMenu/Panel/Daily; fail=1; }
[ "$("$bin" prefs get Currency --data-dir "$data")" = 500 ] || { echo "FAIL: the garbled date cost coins"; fail=1; }

if [ $fail = 0 ]; then echo "daily wave end to end passed: $plan, best $points points, nothing paid"; fi
exit $fail
