#!/usr/bin/env bash
# The game binary's play scripts, recordings and dumps, as a test team uses them.
set -u
bin="$1"
src="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
run() {  # name, expected status, arguments...
  local name="$1" want="$2"; shift 2
  "$bin" --headless --data-dir "$tmp/data" --content "$src/content" "$@" >"$tmp/out" 2>"$tmp/err"  # a later --content wins
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: status $got, wanted $want"; cat "$tmp/out" "$tmp/err"; fail=1
  fi
}

cat >"$tmp/demo.play" <<'PLAY'
# the demo spawns a crate every half second
wait until "Demo spawned 2" 120
expect "Demo spawned 1"
press Submit
hold UpArrow 10
drive 0.8 0 0.5
wait 5
dump mid.json
quit
PLAY
cd "$tmp"
run "play script" 0 --scene Demo --play demo.play --record rec.play --dump end.json --seed 11 --log log
grep -q '"activeScene": "Demo"' mid.json || { echo "FAIL dump step wrote no scene"; fail=1; }
grep -qx "quit" rec.play || { echo "FAIL recording does not end with quit"; cat rec.play; fail=1; }
run "replay" 0 --scene Demo --play rec.play --dump replay.json --seed 11
cmp -s end.json replay.json || { echo "FAIL replay dump differs"; diff end.json replay.json | head; fail=1; }

# The vehicle demo drives itself; a recorded run of it replays to the same dump.
run "record the vehicle demo" 0 --scene VehicleDemo --frames 90 --record vrec.play --dump v1.json
run "replay the vehicle demo" 0 --scene VehicleDemo --play vrec.play --dump v2.json
grep -q '"DemoCar"' v1.json && cmp -s v1.json v2.json || { echo "FAIL vehicle replay differs"; diff v1.json v2.json | head; fail=1; }

printf 'wait 3\n\nwait until "Never said" 5\nquit\n' >late.play
run "timed-out wait" 1 --play late.play
grep -qx 'error: play script late.play:3 (wait until "Never said" 5): no log line containing "Never said" within 5 frames' err ||
  { echo "FAIL timed-out wait not named"; cat err; fail=1; }

printf 'wait 1\npress Shift\n' >bad.play
run "bad script" 2 --play bad.play
[ "$(wc -l <err)" = 1 ] && grep -q "^rotten-road: bad.play:2: unknown key or named input 'Shift'" err ||
  { echo "FAIL bad script: not one line naming line 2"; cat err; fail=1; }

run "missing script" 2 --play nowhere.play
grep -q "cannot read the play script 'nowhere.play'" err || { echo "FAIL missing script not named"; cat err; fail=1; }

run "unwritable dump" 1 --frames 2 --dump /nonexistent/dir/d.json
grep -q "cannot write the dump file" err || { echo "FAIL unwritable dump not named"; cat err; fail=1; }

# A menu made for this check: its button says in the log that it was pressed.
mkdir -p menu && cp -r "$src/content/." menu/
cat >menu/build.json <<'JSON'
{"format": 1, "scenes": ["Menu"]}
JSON
cat >menu/scenes/Menu.json <<'JSON'
{"format": 1, "nodes": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Log", "components": [{"type": "LogWriter", "prefix": "menu: "}]},
    {"name": "Start", "components": [
      {"type": "RectLayout", "size": [200, 60]},
      {"type": "Button", "onClick": [{"target": "Canvas/Log", "component": "LogWriter", "operation": "Info",
                                      "argument": "Start pressed"}]}],
     "children": [{"name": "Caption", "components": [{"type": "TextLabel", "text": "Start"}]}]},
    {"name": "Hidden", "active": false, "components": [{"type": "RectLayout"}, {"type": "Button"}]}]}]}
JSON
printf 'click label:Start\nwait until "menu: Start pressed" 10\ntap Canvas/Start\nwait until "Start pressed" 10\nquit\n' >menu.play
"$bin" --check-content menu >"$tmp/out" 2>&1 || { echo "FAIL menu content"; cat "$tmp/out"; fail=1; }
run "click a menu button" 0 --content menu --play menu.play --log menu.log
[ "$(grep -c '^menu: Start pressed$' menu.log)" = 2 ] || { echo "FAIL the button was not pressed twice"; cat menu.log; fail=1; }
printf 'wait 1\nclick Canvas/Hidden\n' >hidden.play
run "click a hidden button" 1 --content menu --play hidden.play
grep -qx "error: play script hidden.play:2 (click Canvas/Hidden): the Button 'Canvas/Hidden' is not shown (its node or a parent is inactive)" err ||
  { echo "FAIL hidden button not named"; cat err; fail=1; }

if [ $fail = 0 ]; then echo "tools checks passed"; fi
exit $fail
