#!/usr/bin/env bash
# A headless run on a fresh data folder: a scripted tap on the privacy window's accept button stores the
# consent and the loading bar completes; without the tap nothing loads.
set -euo pipefail
tolvane="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; echo "--- log"; cat "$dir/log"; exit 1; }

echo '[{"at": 1.0, "tap": "PrivacyPolicyWindow/acceptButton"}]' >"$dir/accept.json"
"$tolvane" --headless --seconds 5 --seed 1 --data-dir "$dir/a" --script "$dir/accept.json" >"$dir/log" 2>&1 || fail "exit $?"
grep -q '"PrivacyPolicyAccepted": 1' "$dir/a/prefs.json" || fail "consent not stored"
grep -q "Loading completed" "$dir/log" || fail "the loading bar did not complete"

"$tolvane" --headless --seconds 5 --seed 1 --data-dir "$dir/b" >"$dir/log" 2>&1 || fail "exit $?"
grep -q "Loading completed" "$dir/log" && fail "loaded without consent"
grep -q "PrivacyPolicyAccepted" "$dir/b/prefs.json" 2>/dev/null && fail "consent stored without a tap"
echo "privacy script: ok"
