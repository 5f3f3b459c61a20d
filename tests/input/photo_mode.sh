#!/usr/bin/env bash
# Photo mode in a paused wave level, through the game binary headless: the free camera flies on
# the bound keys while the game stays paused, and Escape gives the pause panel back.
set -u
bin="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && "$bin" --headless --scene Level1 --data-dir "$tmp/data" --play "$here/photo_mode.play" --log "$tmp/log") \
  >"$tmp/out" 2>&1 || { echo "FAIL: the photo mode script"; cat "$tmp/out"; exit 1; }
python3 - "$tmp/photo-start.json" "$tmp/photo-moved.json" <<'PY' || exit 1
import json, math, sys
def where(path, name):
    for scene in json.load(open(path))["scenes"]:
        for entry in scene.get("state", []):
            if entry["path"] == name: return entry["position"]
    sys.exit("FAIL: no %s in %s" % (name, path))
moved = math.dist(where(sys.argv[1], "PhotoCamera"), where(sys.argv[2], "PhotoCamera"))
if not 3.5 < moved < 4.5: sys.exit("FAIL: half a second of W moved the free camera %.2f m, expected 4" % moved)
print("photo mode checks passed (the free camera flew %.2f m in a paused game)" % moved)
PY
