#!/usr/bin/env bash
# `tolvane sim` repeats: the same seed gives the same lines apart from the wall times, and a level
# plays the same in every loop of the level list (at strength 1, where the bot draws no chances).
set -euo pipefail
tolvane="$1"
levels=$(find "$2" -maxdepth 1 -name 'Level_*.json' | wc -l)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ "$levels" -gt 0 ] || fail "no level files in $2"

count=$((levels * 2 + 2))
[ "$count" -ge 24 ] || count=24
for run in a b; do
    "$tolvane" sim --levels "$count" --seed 5 --json --data-dir "$dir/$run" >"$dir/$run.out" 2>"$dir/$run.log" &
done
wait
python3 - "$dir/a.out" "$dir/b.out" <<'PY' || fail "the runs differ"
import json, sys

def lines(path):
    out = []
    for line in open(path).read().splitlines():
        entry = json.loads(line)
        for key in ("wall_ms", "game_wall_ms", "bot_wall_ms", "speedup", "game_speedup"):
            entry.pop(key, None)
        out.append(entry)
    return out

a, b = lines(sys.argv[1]), lines(sys.argv[2])
assert a == b, next(f"{x} vs {y}" for x, y in zip(a, b) if x != y) if len(a) == len(b) else f"{len(a)} vs {len(b)} lines"
levels = [entry for entry in a if "summary" not in entry]
# Each loop starts where index 0 comes up again; the first level of all comes after the folding
# scene, so the loops are compared from their second level on.
starts = [i for i, entry in enumerate(levels) if entry["index"] == 0 and (i == 0 or levels[i - 1]["index"] != 0)]
assert len(starts) >= 2, "fewer than two loops played"
def loop(begin, end):
    return [(e["index"], e["result"], e["live_planes"], e["logical_count"], e["reward"])
            for e in levels[begin:end] if e["index"] != 0]
first = loop(starts[0], starts[1])
second = loop(starts[1], starts[2] if len(starts) > 2 else len(levels))
assert first[:len(second)] == second, next(f"loop 1 {x} vs loop 2 {y}" for x, y in zip(first, second) if x != y)
PY
echo "sim repeats: ok"
