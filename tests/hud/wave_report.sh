#!/usr/bin/env bash
# The wave briefing, the run report and the per-wave bests through the game binary, headless:
# a wreck on wave 4 played by each input (the report names the blows, the tip names the worst of
# them, the briefing after RESTART shows the points as the best, no progress key moves), then an
# armed win on wave 1 (the report counts the kills, the best time is stored and briefed).
set -u
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0

labels() { python3 "$here/../support/dump_labels.py" "$1" "$2"; }  # shown labels under a path of a dump

declare -A start=(
  [keyboard]=$'press Return\nwait 2\nrelease Return'
  [mouse]='click label:"START"'
  [touch]='tap label:"START"'
  [gamepad]=$'press JoystickButton0\nwait 2\nrelease JoystickButton0')
declare -A restart=(
  [keyboard]=$'press Return\nwait 2\nrelease Return'
  [mouse]='click label:"RESTART"'
  [touch]='tap label:"RESTART"'
  [gamepad]=$'press JoystickButton0\nwait 2\nrelease JoystickButton0')
for how in keyboard mouse touch gamepad; do
  out="$tmp/$how"; data="$out/data"; mkdir -p "$out"
  "$bin" prefs set NextWaveIndex int 3 --data-dir "$data" >/dev/null
  "$bin" prefs set SelectedWaveIndex int 3 --data-dir "$data" >/dev/null
  python3 - "$here/wave_report.play" "$out/run.play" "$out" "${start[$how]}" "${restart[$how]}" <<'PY'
import sys
src, dst, out, s, r = sys.argv[1:]
open(dst, "w").write(open(src).read().replace("@OUT@", out).replace("@START@", s).replace("@RESTART@", r))
PY
  "$bin" --headless --dt 0.05 --seed 3 --scene Highway --data-dir "$data" --play "$out/run.play" --log "$out/log" \
    >"$out/out" 2>&1 || { echo "FAIL ($how): the play script"; cat "$out/out"; fail=1; continue; }
  grep -qx "Restarting Game" "$out/log" || { echo "FAIL ($how): RESTART did not restart"; fail=1; }
  labels "$out/entrance.json" /Entrance/Briefing >"$out/entrance.txt"
  python3 - "$here/../../content/assets/TQ_Waves.json" "$out/entrance.txt" <<'PY' || { echo "FAIL ($how): the briefing"; fail=1; }
import json, sys
wave = json.load(open(sys.argv[1]))["wave"][3]
shown = open(sys.argv[2]).read()
want = ["%d x %s" % (u["amount"], u["name"]) for u in wave["waveUnit"]] + ["Bonus: %d coins" % wave["waveCompletedPoints"], "Your best|not played yet"]
missing = [w for w in want if w not in shown]
if missing: print("briefing lacks", missing, "in:\n" + shown)
sys.exit(1 if missing else 0)
PY
  labels "$out/wrecked.json" /GameOver/Report >"$out/wrecked.txt"
  grep -qE 'DAMAGE TAKEN\|.*(blows|Thrown objects): [0-9]+%.*Lasted [0-9]+:[0-9]{2}\.[0-9]\|[0-9]+ zombies? w' "$out/wrecked.txt" ||
    { echo "FAIL ($how): the wreck's report"; cat "$out/wrecked.txt"; fail=1; }
  grep -qE '/Tip	.* dealt [0-9]+% of the damage: ' "$out/wrecked.txt" || { echo "FAIL ($how): no tip"; cat "$out/wrecked.txt"; fail=1; }
  points=$("$bin" prefs get Wave3BestPoints --data-dir "$data")
  labels "$out/again.json" /Entrance/Briefing/Best >"$out/again.txt"
  grep -qF "Your best|not won yet|$points points" "$out/again.txt" ||
    { echo "FAIL ($how): the briefing after RESTART (best points '$points')"; cat "$out/again.txt"; fail=1; }
  "$bin" prefs get Wave3BestTime --data-dir "$data" >/dev/null 2>&1 && { echo "FAIL ($how): a wreck stored a best time"; fail=1; }
  keys=$("$bin" prefs list --data-dir "$data" | grep -E '^(NextWaveIndex|SelectedWaveIndex) ' | tr '\n' '|')
  [ "$keys" = "NextWaveIndex int 3|SelectedWaveIndex int 3|" ] || { echo "FAIL ($how): progress keys moved: $keys"; fail=1; }
done

win="$tmp/win"; mkdir -p "$win"
for w in FrontSpikes SideSaws RoofBlades; do "$bin" prefs set "StarterCar_$w" int 1 --data-dir "$win/data" >/dev/null; done
"$bin" --headless --frames 4000 --dt 0.05 --seed 7 --scene Level1 --data-dir "$win/data" --autopilot --dump "$win/dump.json" \
  --log "$win/log" >"$win/out" 2>&1 || { echo "FAIL: the armed run"; cat "$win/out"; fail=1; }
grep -q "Run report: Wave0 won in .*, new best time" "$win/log" || { echo "FAIL: no new best time"; cat "$win/log"; fail=1; }
labels "$win/dump.json" /WaveOver/Report >"$win/report.txt"
grep -qE 'KILLS\|([A-Za-z ]+: [0-9]+\|)+\|Time [0-9]+:[0-9]{2}\.[0-9]\|New best time!' "$win/report.txt" ||
  { echo "FAIL: the win's report"; cat "$win/report.txt"; fail=1; }
"$bin" prefs get Wave0BestTime --data-dir "$win/data" >/dev/null || { echo "FAIL: no Wave0BestTime"; fail=1; }
"$bin" --headless --frames 5 --scene Level1 --data-dir "$win/data" --dump "$win/again.json" >/dev/null 2>&1
"$bin" prefs set SelectedWaveIndex int 0 --data-dir "$win/data" >/dev/null
"$bin" --headless --frames 5 --scene Level1 --data-dir "$win/data" --dump "$win/again.json" >/dev/null 2>&1
labels "$win/again.json" /Entrance/Briefing/Best | grep -qE 'Your best\|[0-9]+:[0-9]{2}\.[0-9]\|[0-9]+ points' ||
  { echo "FAIL: the briefing does not show the best time"; labels "$win/again.json" /Entrance/Briefing; fail=1; }

if [ $fail = 0 ]; then echo "wave report checks passed"; fi
exit $fail
