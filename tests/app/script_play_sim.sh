#!/usr/bin/env bash
# One plain script, one seed, one save: `play --headless` and `sim --script` fly the level the same way
# and leave the same save file (sim leaves to the script the buttons the script taps itself).
set -euo pipefail
tolvane="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$tolvane" sim --levels 1 --data-dir "$dir/base" >/dev/null 2>&1 || fail "sim could not prepare the save"
cp -r "$dir/base" "$dir/play"
cp -r "$dir/base" "$dir/sim"
python3 - "$dir/script.json" <<'PY'
import json, sys

steps = [{"at": 2.0, "tap": "startButton"}]
t = 3.0
for sweep in range(6):  # drags to either side, so that the group meets other rings than straight ahead
    x = 540
    steps.append({"at": t, "down": [x, 900]})
    for _ in range(20):
        x += -12 if sweep % 2 == 0 else 12
        t += 0.03
        steps.append({"at": round(t, 3), "move": [x, 900]})
    t += 0.3
    steps.append({"at": round(t, 3), "up": [x, 900]})
    t += 1.2
steps.append({"at": 38.0, "tap": "LevelCompleteWindow/continueGroup/continueButton"})
json.dump(steps, open(sys.argv[1], "w"))
PY
"$tolvane" --headless --seed 4 --seconds 42 --data-dir "$dir/play" --script "$dir/script.json" >"$dir/play.log" 2>&1 ||
    fail "play failed"
"$tolvane" sim --seed 4 --levels 1 --json --script "$dir/script.json" --data-dir "$dir/sim" >"$dir/sim.out" 2>&1 ||
    fail "sim failed: $(cat "$dir/sim.out")"
grep -q '"result": "completed"' "$dir/sim.out" || fail "the level was not won: $(head -n 1 "$dir/sim.out")"
"$tolvane" save dump "$dir/base/data" >"$dir/base.json"
"$tolvane" save dump "$dir/play/data" >"$dir/play.json"
"$tolvane" save dump "$dir/sim/data" >"$dir/sim.json"
cmp -s "$dir/base.json" "$dir/play.json" && fail "the script's level left no trace in the save"
diff "$dir/play.json" "$dir/sim.json" >/dev/null || fail "play and sim left different saves"
echo "script in play and sim: ok"
