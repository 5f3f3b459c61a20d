#!/usr/bin/env bash
# The garage end to end through the game binary, headless, on one data directory: a fresh store
# plays wave 1 from the garage and wins, comes back with the coins, buys a weapon and sees it on
# the car, finds waves 1 and 2 open and 3 on locked in the wave list, plays wave 2 with the weapon
# (which wears), and repairs a badly worn weapon at the formula's price.
set -u
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp"
fail=0
run() {  # name, arguments...
  local name="$1"; shift
  "$bin" --headless --data-dir "$tmp/data" --log "$tmp/$name.log" "$@" >"$tmp/$name.out" 2>&1 ||
    { echo "FAIL: $name"; cat "$tmp/$name.out"; fail=1; }
}
pref() { "$bin" prefs get "$1" --data-dir "$tmp/data"; }

run wave1 --autopilot --play "$here/wave1.play"
coins=$(pref Currency)
[ "$(pref NextWaveIndex)" = "1" ] && [ "${coins:-0}" -gt 0 ] || { echo "FAIL: after wave 1: coins '$coins', frontier $(pref NextWaveIndex)"; fail=1; }

run shop --developer --play "$here/shop.play"
[ "$(pref StarterCar_FrontSpikes)" = "1" ] || { echo "FAIL: the spikes were not bought"; fail=1; }
[ "$(pref Currency)" = "$((coins + 600))" ] || { echo "FAIL: coins after +1000 and a 400 buy: $(pref Currency), expected $((coins + 600))"; fail=1; }
[ "$(pref SelectedWaveIndex)" = "1" ] || { echo "FAIL: wave 2 was not selected"; fail=1; }
python3 - "$coins" "$here/../../content/assets/TQ_Waves.json" <<'PY' || fail=1
import json, sys
def walk(node, path, out):
    path = path + "/" + node.get("name", "")
    shown = node.get("active", True)
    out.append((path, shown, node))
    for ch in node.get("children", []):
        if shown: walk(ch, path, out)
def nodes(dump):
    out = []
    for scene in dump["scenes"]:
        for n in scene["content"]["nodes"]: walk(n, "", out)
    return out
def text(node):
    for c in node.get("components", []):
        if c.get("type") == "TextLabel": return c.get("text")
ok = True
coins = nodes(json.load(open("coins.json")))
label = [text(n) for p, s, n in coins if p.endswith("/TopBar/Coins/Amount")]
if label != [sys.argv[1]]: print("FAIL: the coin label reads", label, "not", sys.argv[1]); ok = False
bought = nodes(json.load(open("bought.json")))
spikes = [p for p, s, n in bought if p.startswith("/StarterCar/") and p.endswith("/FrontSpikes") and s]
if not spikes: print("FAIL: no FrontSpikes shown on the showroom car"); ok = False
waves = nodes(json.load(open("waves.json")))
shown_names = {text(n): p for p, s, n in waves if "/Lines/Line" in p and p.endswith("/Select/Name")}
locked = [p for p, s, n in waves if "/Lines/Line" in p and p.endswith("/Locked") and s]
if sorted(shown_names) != ["Wave 1", "Wave 2"]: print("FAIL: open waves", sorted(shown_names)); ok = False
total = len(json.load(open(sys.argv[2]))["wave"])
if len(locked) != total - 2: print("FAIL: locked waves", len(locked), "expected", total - 2, "(waves 3 to", str(total) + ")"); ok = False
sys.exit(0 if ok else 1)
PY

run wave2 --autopilot --play "$here/wave2.play"
[ "$(pref NextWaveIndex)" = "2" ] || { echo "FAIL: wave 2 not cleared (frontier $(pref NextWaveIndex))"; fail=1; }
wear=$(pref StarterCar_FrontSpikes_Damage)
python3 -c "import sys; sys.exit(0 if float('$wear') > 0 else 1)" || { echo "FAIL: the spikes did not wear in wave 2 ($wear)"; fail=1; }

"$bin" prefs set StarterCar_FrontSpikes_Damage float 70 --data-dir "$tmp/data" >/dev/null
"$bin" prefs set Currency int 1000 --data-dir "$tmp/data" >/dev/null
run repair --play "$here/repair.play"
[ "$(pref Currency)" = "720" ] || { echo "FAIL: a repair of 70 of 100 wear on a 400 weapon left $(pref Currency) of 1000 coins"; fail=1; }
[ "$(pref StarterCar_FrontSpikes_Damage)" = "0" ] || { echo "FAIL: the repaired wear stored is $(pref StarterCar_FrontSpikes_Damage)"; fail=1; }

if [ $fail = 0 ]; then echo "garage end to end passed: coins after wave 1 $coins, spikes wear after wave 2 $wear"; fi
exit $fail
