#!/usr/bin/env bash
# Command-line checks of the game binary: exit codes and the one-line errors.
set -u
bin="$1"
src="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
check() {  # name, expected status, command...
  local name="$1" want="$2"; shift 2
  "$@" >"$tmp/out" 2>"$tmp/err"
  local got=$?
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: status $got, wanted $want"; cat "$tmp/out" "$tmp/err"; fail=1
  fi
}
check "demo runs" 0 "$bin" --headless --frames 120 --data-dir "$tmp/data" --log "$tmp/log" --scene Demo
grep -qx "Demo spawned 1" "$tmp/log" || { echo "FAIL demo log lacks 'Demo spawned 1'"; fail=1; }
check "help" 0 "$bin" --help
check "bad frames" 2 "$bin" --headless --frames many
[ "$(wc -l <"$tmp/err")" = 1 ] || { echo "FAIL bad frames: not one line"; fail=1; }
check "unknown option" 2 "$bin" --fly
check "unknown scene" 1 "$bin" --headless --frames 1 --data-dir "$tmp/data" --scene Nowhere
check "scene index too large" 1 "$bin" --headless --frames 1 --data-dir "$tmp/data" --scene 99999999999999999999
grep -q "no scene has build index 99999999999999999999" "$tmp/err" || { echo "FAIL huge scene index"; cat "$tmp/err"; fail=1; }
check "content ok" 0 "$bin" --check-content "$src/content"
cp -r "$src/content" "$tmp/content"
sed -i 's/"interval": 0.5/"interval": "soon"/' "$tmp/content/scenes/Demo.json"
check "mistyped field" 1 "$bin" --check-content "$tmp/content"
grep -q "scenes/Demo.json: /nodes/0/components/0/interval: expected a number" "$tmp/out" ||
  { echo "FAIL mistyped field not named"; cat "$tmp/out"; fail=1; }
# Hostile content: one clear error each, never a crash.
printf '{"format":1,"nodes":[{"name":"a","position":[1e400,0,0]}]}' >"$tmp/content/scenes/Level1.json"
check "number out of range" 1 "$bin" --check-content "$tmp/content"
grep -q "scenes/Level1.json: a number is out of range" "$tmp/out" || { echo "FAIL 1e400 not named"; cat "$tmp/out"; fail=1; }
cp "$src/content/scenes/Level1.json" "$tmp/content/scenes/Level1.json"
sed -i 's/"interval": "soon"/"interval": 0.5/' "$tmp/content/scenes/Demo.json"
printf '{"format":1,"node":{"template":"../../../tmp/evil"}}' >"$tmp/content/templates/Evil.json"
check "path escape" 1 "$bin" --check-content "$tmp/content"
grep -q 'templates/Evil.json: /node/template: Template name "../../../tmp/evil" is not a resource name' "$tmp/out" ||
  { echo "FAIL path escape not named"; cat "$tmp/out"; fail=1; }
rm "$tmp/content/templates/Evil.json"
# A headless run over content that fails while it runs fails too, saying why.
cp "$tmp/content/audio/engine.json" "$tmp/engine.json"
printf '{"format":1,"duration":"x"}' >"$tmp/content/audio/engine.json"
check "bad content while running" 1 "$bin" --headless --frames 30 --autostart --content "$tmp/content" --data-dir "$tmp/data" --scene Level1
grep -q "^rotten-road: .* content error(s) while running, the first: " "$tmp/err" ||
  { echo "FAIL run over bad content"; cat "$tmp/err"; fail=1; }
cp "$tmp/engine.json" "$tmp/content/audio/engine.json"
check "play a directory" 2 "$bin" --headless --frames 1 --data-dir "$tmp/data" --play "$tmp"
grep -q "is a directory" "$tmp/err" || { echo "FAIL play dir"; cat "$tmp/err"; fail=1; }
check "play /dev/zero" 2 timeout 20 "$bin" --headless --frames 1 --data-dir "$tmp/data" --play /dev/zero
check "prefs set" 0 "$bin" prefs set Currency int 42 --data-dir "$tmp/data"
check "prefs get" 0 "$bin" prefs get Currency --data-dir "$tmp/data"
[ "$(cat "$tmp/out")" = 42 ] || { echo "FAIL prefs get printed $(cat "$tmp/out")"; fail=1; }
SDL_VIDEODRIVER=offscreen MESA_GLES_VERSION_OVERRIDE=3.0 \
  check "screenshot" 0 "$bin" --screenshot "$tmp/shot.png" --at 3 --data-dir "$tmp/data" --scene RenderDemo
[ -s "$tmp/shot.png" ] || { echo "FAIL screenshot not written"; fail=1; }
# A named display that is not there: one line and a failure, not an invisible game.
check "display not there" 1 env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:77 "$bin" --frames 3 --data-dir "$tmp/data" --scene Demo
[ "$(wc -l <"$tmp/err")" = 1 ] && grep -q 'No display could be opened (DISPLAY is ":77"' "$tmp/err" ||
  { echo "FAIL missing display not one clear line"; cat "$tmp/err"; fail=1; }
# Without a sound card the sound libraries print nothing of their own.
check "window run" 0 env SDL_VIDEODRIVER=offscreen MESA_GLES_VERSION_OVERRIDE=3.0 "$bin" --frames 3 --data-dir "$tmp/data" --scene Demo
grep -E "^(ALSA lib|AL lib)" "$tmp/err" && { echo "FAIL sound library noise"; fail=1; }
check "screenshot needs the window" 2 "$bin" --headless --screenshot "$tmp/x.png" --at 3
if [ $fail = 0 ]; then echo "cli checks passed"; fi
exit $fail
