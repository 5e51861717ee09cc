#!/usr/bin/env bash
# The camera keeps the group in view: over every level, at strengths 1 and 0.5 and two seeds each (the
# full sweep of eight seeds is measured by hand), no frame from the start tap to the result window has
# all the flying planes outside the camera's view, and none has anything drawn between the camera and the
# group (what the group flies past fades out of that line).
set -euo pipefail
tolvane="$1"
levels=$(find "$2" -maxdepth 1 -name 'Level_*.json' | wc -l)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ "$levels" -gt 0 ] || fail "no level files in $2"

for policy in 1 0.5; do
    for seed in 1 2; do
        out="$dir/p$policy-s$seed"
        # Attempts enough for a weaker player to get through every level, retries included.
        "$tolvane" sim --levels $((levels * 4)) --json --policy "$policy" --seed "$seed" --data-dir "$dir/data-$policy-$seed" \
            >"$out" 2>"$out.log" &
    done
done
wait
if grep -q "Scene 'MainScreen' couldn't be loaded" "$dir"/*.log; then
    [ "${CI:-}" = true ] && fail "the folding scene is not part of the game"
    echo "sim group sight: skipped (the folding scene is not part of the game yet)"
    exit 0
fi
python3 - "$levels" "$dir"/p* <<'PY' || fail "the group left the camera's view or was hidden"
import json, sys

levels = int(sys.argv[1])
played = set()
problems = []
for path in sys.argv[2:]:
    if path.endswith(".log"):
        continue
    for line in open(path):
        level = json.loads(line)
        if level.get("summary"):
            continue
        played.add(level["index"])
        frames = level["sim_seconds"] * 60
        where = f"{path.rsplit('/', 1)[-1]} level {level['level']}"
        if level["group_offscreen_frames"] != 0:
            problems.append(f"{where}: {level['group_offscreen_frames']} frames out of view")
        if level["group_hidden_frames"] != 0:
            problems.append(f"{where}: {level['group_hidden_frames']} of {int(frames)} frames behind scenery")
assert not problems, "; ".join(problems)
assert played == set(range(levels)), f"levels played: {sorted(played)}"
PY
echo "sim group sight: ok"
