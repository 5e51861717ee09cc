#!/usr/bin/env bash
# The random draws of the game (here the order of the 21 reminder texts scheduled when the game loses focus)
# repeat with the same --seed and differ from one launch to the next without one.
set -euo pipefail
tolvane="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

echo '[{"at": 3.5, "focus": false}]' >"$dir/away.json"
# Runs a launch in a fresh data folder and prints the reminder texts it scheduled.
texts() {
    local data="$dir/run$RANDOM$RANDOM"
    mkdir -p "$data"
    echo '{"PrivacyPolicyAccepted": 1}' >"$data/prefs.json"
    "$tolvane" --headless --seconds 4 --data-dir "$data" --script "$dir/away.json" "$@" >"$dir/log" 2>&1 ||
        fail "exit $? ($(tail -n 3 "$dir/log"))"
    python3 -c 'import json, sys; print("|".join(n["text"] for n in json.load(open(sys.argv[1]))["scheduled"]))' \
        "$data/notifications.json"
}

seeded=$(texts --seed 11)
[ -n "$seeded" ] || fail "no reminders scheduled"
[ "$(texts --seed 11)" = "$seeded" ] || fail "the same seed drew other texts"
first=$(texts)
second=$(texts)
[ "$first" != "$second" ] || fail "two launches without a seed drew the same 21 texts in the same order"
echo "random seed: ok"
