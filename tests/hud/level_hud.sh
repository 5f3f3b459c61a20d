#!/usr/bin/env bash
# The first level through the game binary, headless: its HUD worked by the buttons of a play
# script, and a whole wave with the starter car's three weapons owned: the weapons wear from their
# hits on zombies, the counters end at 0 and the success panel is what shows at the end.
set -u
bin="$1"
here="$(cd "$(dirname "$0")" && pwd)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0

"$bin" --headless --scene Level1 --data-dir "$tmp/play" --play "$here/level_hud.play" --log "$tmp/log" >"$tmp/out" 2>&1 ||
  { echo "FAIL: the HUD play script"; cat "$tmp/out"; fail=1; }
got=$(grep -xE "Started Count Down|Started Game|Paused Game (True|False)" "$tmp/log" | tr '\n' '|')
[ "$got" = "Started Count Down|Started Game|Paused Game True|Paused Game False|" ] ||
  { echo "FAIL: HUD buttons gave '$got'"; fail=1; }

for w in FrontSpikes SideSaws RoofBlades; do "$bin" prefs set "StarterCar_$w" int 1 --data-dir "$tmp/armed" >/dev/null; done
"$bin" --headless --frames 9000 --seed 7 --scene Level1 --data-dir "$tmp/armed" --autopilot --dump "$tmp/dump.json" \
  --log "$tmp/log2" >"$tmp/out" 2>&1 || { echo "FAIL: the armed run"; cat "$tmp/out"; fail=1; }
grep -qx "Finished Game With Success" "$tmp/log2" || { echo "FAIL: the armed run did not clear the wave"; cat "$tmp/log2"; fail=1; }
python3 - "$tmp/dump.json" <<'PY' || fail=1
import json, sys
dump = json.load(open(sys.argv[1]))
wear, panels, counters = {}, {}, []
def walk(node, path):
    path = path + "/" + node.get("name", "")
    for c in node.get("components", []):
        if c.get("type") == "TQ_Weapons":
            for w in c.get("weapons", []): wear[w["weaponName"]] = w["weaponDamaged"]
        if c.get("type") == "TextLabel" and "/GamePlay/Enemies/" in path and node.get("active", True):
            counters.append(c.get("text"))
    if path.endswith("/LevelHud/" + node.get("name", "")):
        panels[node["name"]] = node.get("active", True)
    for ch in node.get("children", []): walk(ch, path)
def roots(o):
    if isinstance(o, dict):
        if "components" in o or "children" in o: walk(o, ""); return
        for v in o.values(): roots(v)
    elif isinstance(o, list):
        for v in o: roots(v)
roots(dump)
ok = True
if not wear or sum(wear.values()) <= 0:
    print("FAIL: no weapon wore from hits:", wear); ok = False
if not panels.get("WaveOver") or panels.get("Entrance") or panels.get("GamePlay"):
    print("FAIL: panels at the end:", panels); ok = False
if not counters or any(not t.endswith(": 0") for t in counters):
    print("FAIL: enemy counters at the end:", counters); ok = False
sys.exit(0 if ok else 1)
PY
if [ $fail = 0 ]; then echo "level HUD checks passed"; fi
exit $fail
