#!/usr/bin/env bash
# The outside services end to end, on a fresh data folder: the first run sends "session_first" and then
# "session_start" with session_count 1 to the analytics journals, a second run only "session_start" with 2;
# a focus-loss step schedules 21 reminders in notifications.json and a focus-gain step cancels them.
set -euo pipefail
tolvane="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; echo "--- log"; cat "$dir/log"; exit 1; }
events() { grep -o '"event":"[a-z_]*"' "$dir/data/analytics/$1.jsonl" | cut -d'"' -f4 | tr '\n' ' '; }
scheduled() { grep -c '"fireTime"' "$dir/data/notifications.json" || true; }
ads=fill=1,latency=0.5,fail=0,length=2,seed=7

echo '[{"at": 2.0, "focus": false}]' >"$dir/lose.json"
"$tolvane" --headless --seconds 3 --seed 1 --data-dir "$dir/data" --ads "$ads" --script "$dir/lose.json" >"$dir/log" 2>&1 ||
    fail "exit code $?"
for journal in product_analytics attribution; do
    [ "$(events $journal)" = "session_first session_start " ] || fail "$journal holds: $(events $journal)"
done
grep -q '"event":"session_start","properties":{"session_count":1,' "$dir/data/analytics/product_analytics.jsonl" ||
    fail "session_count 1 missing"
[ "$(scheduled)" -eq 21 ] || fail "$(scheduled) reminders scheduled, not 21"
grep -q "00000000000000000000000000000000\|PlaceholderDevKey" "$dir/log" "$dir/data/analytics/"*.jsonl &&
    fail "an account value appears in the clear"

echo '[{"at": 2.0, "focus": true}]' >"$dir/gain.json"
"$tolvane" --headless --seconds 3 --seed 1 --data-dir "$dir/data" --ads "$ads" --script "$dir/gain.json" >"$dir/log" 2>&1 ||
    fail "exit code $?"
[ "$(events product_analytics)" = "session_first session_start session_start " ] ||
    fail "second run: $(events product_analytics)"
grep -q '"event":"session_start","properties":{"session_count":2,' "$dir/data/analytics/product_analytics.jsonl" ||
    fail "session_count 2 missing"
[ "$(scheduled)" -eq 0 ] || fail "$(scheduled) reminders left after focus came back"
echo "outside services: ok"
