#!/usr/bin/env bash
# The advert flow of the shipped content, played headless: as authored (adverts_as_authored.play),
# with the first minutes taken out (adverts.play), and with --ad-fill never, which must show none.
set -u
bin="$1"
src="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$bin" --headless --play "$src/tests/ads/adverts_as_authored.play" --data-dir "$tmp/data0" --log "$tmp/log0" \
  >"$tmp/out0" 2>&1 || { echo "FAIL: as authored: exit status $?"; cat "$tmp/out0"; exit 1; }
cp -r "$src/content" "$tmp/content"
# No first minutes without interstitials, and the first unit answers at once.
sed -i -e 's/"firstInterstitialAfter": [0-9.]*/"firstInterstitialAfter": 0/' -e '0,/"latency": [0-9.]*/s//"latency": 0/' \
  "$tmp/content/ads/network.json"
"$bin" --headless --content "$tmp/content" --ad-fill always --play "$src/tests/ads/adverts.play" --data-dir "$tmp/data" \
  --log "$tmp/log" >"$tmp/out" 2>&1 || { echo "FAIL: exit status $?"; cat "$tmp/out"; exit 1; }
for line in "HandleAdLoaded event received" "HandleRewardedAdOpening event received"; do
  grep -qx "$line" "$tmp/log" || { echo "FAIL: no log line '$line'"; cat "$tmp/log"; exit 1; }
done
"$bin" --headless --content "$tmp/content" --ad-fill never --frames 900 --data-dir "$tmp/data2" --log "$tmp/log2" \
  >"$tmp/out2" 2>&1 || { echo "FAIL: --ad-fill never run: exit status $?"; cat "$tmp/out2"; exit 1; }
grep -q "Loaded scene MainMenu" "$tmp/log2" || { echo "FAIL: the never run did not reach the garage"; cat "$tmp/log2"; exit 1; }
if grep -q "Advert shown" "$tmp/log2"; then echo "FAIL: --ad-fill never showed an advert"; cat "$tmp/log2"; exit 1; fi
"$bin" --ad-fill sometimes >"$tmp/out3" 2>&1 && { echo "FAIL: --ad-fill sometimes was taken"; exit 1; }
grep -qx "rotten-road: --ad-fill takes always, never or authored, not 'sometimes'" "$tmp/out3" ||
  { echo "FAIL: --ad-fill sometimes: not the one clear line"; cat "$tmp/out3"; exit 1; }
echo "adverts passed"
