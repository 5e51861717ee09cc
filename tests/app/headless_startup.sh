#!/usr/bin/env bash
# A headless run on a fresh data folder: exits 0 and logs the start-up phases in order; a second run
# with the privacy policy accepted goes on to the loading bar.
set -euo pipefail
tolvane="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; echo "--- log"; cat "$dir/log"; exit 1; }

"$tolvane" --headless --seconds 3 --seed 1 --data-dir "$dir/data" >"$dir/log" 2>&1 || fail "exit code $?"
grep -n "Start-up phase" "$dir/log" | cut -d: -f1 >"$dir/lines"
first=$(grep -n "Start-up phase 1 " "$dir/log" | cut -d: -f1)
last=$(grep -n "Start-up phase 13 " "$dir/log" | cut -d: -f1)
[ -n "$first" ] && [ -n "$last" ] && [ "$first" -lt "$last" ] || fail "phases missing or out of order"
sort -n -c "$dir/lines" || fail "phase lines out of order"
grep -q 'Window "PrivacyPolicyWindow" opened' "$dir/log" || fail "the privacy window did not open"
grep -q "Loading completed" "$dir/log" && fail "loaded without privacy consent"

echo '{"PrivacyPolicyAccepted": 3}' >"$dir/data/prefs.json"
"$tolvane" play --headless --seconds 3 --seed 1 --data-dir "$dir/data" >"$dir/log" 2>&1 || fail "exit code $?"
grep -q "Loading completed" "$dir/log" || fail "accepted privacy did not lead to loading"
grep -q '"PrivacyPolicyAccepted": 1' "$dir/data/prefs.json" || fail "acceptance not stored as 1"
echo "headless start-up: ok"
