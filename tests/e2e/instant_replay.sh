#!/usr/bin/env bash
# The instant replay end to end (tests/e2e/instant_replay.play): the replay runs through the
# player's controls, plays the wave to the same finish, hands the level back as the play left it,
# and leaves the store exactly as a run without the replay leaves it.
set -u
bin="$1"
src="$2"
tmp=$(mktemp -d)
trap "rm -rf $tmp" EXIT
sed "s|\$TMP|$tmp|g" "$src/tests/e2e/instant_replay.play" >"$tmp/replay.play"
run() {  # script data-dir log
  "$bin" --headless --autopilot --scene Highway --seed 3 --play "$1" --data-dir "$2" --log "$3" >"$tmp/out" 2>&1 ||
    { echo "FAIL: exit status $? for $1"; cat "$tmp/out"; exit 1; }
}
run "$tmp/replay.play" "$tmp/data" "$tmp/log"
[ "$(grep -cx "Finished Game With Success" "$tmp/log")" = 2 ] || { echo "FAIL: the replay did not win as the play did"; cat "$tmp/log"; exit 1; }
grep -qx "Replay ended" "$tmp/log" || { echo "FAIL: the replay did not hand back"; cat "$tmp/log"; exit 1; }
if grep -q "Replay drifted\|Replay refused" "$tmp/log"; then echo "FAIL: the replay drifted"; cat "$tmp/log"; exit 1; fi
python3 - "$tmp/played.json" "$tmp/after.json" <<'PY' || exit 1
import json, sys
played, after = (json.load(open(p)) for p in sys.argv[1:3])
level = lambda d: [s for s in d["scenes"] if s["name"] == "Highway"][0]
paths = lambda d: sorted(n["path"] for n in level(d)["state"])
if paths(played) != paths(after):
    print("FAIL: the level's nodes differ after the replay:", sorted(set(paths(played)) ^ set(paths(after)))[:10])
    sys.exit(1)
PY
# The same play without the replay: the store must end the same, key for key.
printf 'wait until "Finished Game With" 9000\nwait 20\nclick label:"QUIT"\nwait until "Loaded scene MainMenu" 600\nquit\n' >"$tmp/plain.play"
run "$tmp/plain.play" "$tmp/plain" "$tmp/plain.log"
"$bin" prefs list --data-dir "$tmp/data" >"$tmp/prefs.replay" 2>&1
"$bin" prefs list --data-dir "$tmp/plain" >"$tmp/prefs.plain" 2>&1
grep -q "NextWaveIndex" "$tmp/prefs.plain" || { echo "FAIL: no progress stored"; cat "$tmp/prefs.plain"; exit 1; }
diff "$tmp/prefs.plain" "$tmp/prefs.replay" || { echo "FAIL: the replay changed the store"; exit 1; }
echo "instant replay passed: $(grep -c '' "$tmp/prefs.plain") keys as without the replay"
