#!/usr/bin/env bash
# Rebinding changes how the game is played: Forward rebound to I on the controls page of the
# pause panel and saved; I drives the car at once, and after a restart W does not and I does.
# The same from the garage's options: rebound and saved there, the next start drives with I.
set -u
bin="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
run() {  # script [scene [data directory]]
  (cd "$tmp" && "$bin" --headless --seed 3 --scene "${2:-Level1}" --data-dir "$tmp/${3:-data}" --play "$here/$1" --log "$tmp/$1.log") \
    >"$tmp/out" 2>&1 || { echo "FAIL: $1"; cat "$tmp/out"; fail=1; }
}
moved() {  # how far the player's vehicle went between two dumps, in metres
  python3 - "$tmp/$1" "$tmp/$2" <<'PY'
import json, math, sys
def where(path):
    dump = json.load(open(path))
    for scene in dump["scenes"]:
        for entry in scene.get("state", []):
            if any(c.get("type") == "VehicleController" for c in entry.get("components", [])):
                return entry["position"]
    sys.exit("no vehicle in " + path)
a, b = where(sys.argv[1]), where(sys.argv[2])
print("%.2f" % math.dist(a, b))
PY
}
run rebind_forward.play
expected=$'Forward=105\nBack=115\nLeft=97\nRight=100\nHandbrake=32\nPause=27'
[ "$(cat "$tmp/data/input.settings" 2>/dev/null)" = "$expected" ] ||
  { echo "FAIL: input.settings reads:"; cat "$tmp/data/input.settings"; fail=1; }
d=$(moved before.json after.json)
python3 -c "import sys; sys.exit(0 if $d > 5 else 1)" || { echo "FAIL: I moved the car only $d m"; fail=1; }
run drive_saved_keys.play
w=$(moved start.json after-w.json); i=$(moved after-w.json after-i.json)
python3 -c "import sys; sys.exit(0 if $w < 1 and $i > 5 else 1)" ||
  { echo "FAIL: after the restart W moved the car $w m and I $i m"; fail=1; }
run garage_rebind.play MainMenu garage
[ "$(cat "$tmp/garage/input.settings" 2>/dev/null)" = "$expected" ] ||
  { echo "FAIL: the garage's save wrote:"; cat "$tmp/garage/input.settings"; fail=1; }
run drive_saved_keys.play Level1 garage
gw=$(moved start.json after-w.json); gi=$(moved after-w.json after-i.json)
python3 -c "import sys; sys.exit(0 if $gw < 1 and $gi > 5 else 1)" ||
  { echo "FAIL: after rebinding in the garage W moved the car $gw m and I $gi m"; fail=1; }
if [ $fail = 0 ]; then echo "rebinding checks passed (I: $d m; after the restart W: $w m, I: $i m; from the garage W: $gw m, I: $gi m)"; fi
exit $fail
