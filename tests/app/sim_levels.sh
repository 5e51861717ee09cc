#!/usr/bin/env bash
# `tolvane sim --levels 2 --json` on a fresh data folder: boot, privacy, the first plane's folding, two
# flights and their reward windows; one JSON line per level (with the flight's track), then the summary.
set -euo pipefail
tolvane="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; echo "--- output"; cat "$dir/out"; echo "--- log"; tail -n 40 "$dir/log"; exit 1; }

code=0
"$tolvane" sim --levels 2 --json --data-dir "$dir/data" >"$dir/out" 2>"$dir/log" || code=$?
if grep -q "Scene 'MainScreen' couldn't be loaded" "$dir/log"; then
    [ "${CI:-}" = true ] && fail "the folding scene is not part of the game"
    echo "sim levels: skipped (the folding scene is not part of the game yet)"
    exit 0
fi
[ "$code" = 0 ] || fail "exit $code"
python3 - "$dir/out" "$(dirname "$0")/../../assets/Levels" <<'PY' || fail "the report is not as expected"
import glob, json, sys
level_files = sorted(glob.glob(sys.argv[2] + "/*.json"))

lines = open(sys.argv[1]).read().splitlines()
assert len(lines) == 3, f"{len(lines)} lines"
fields = ["level", "index", "result", "live_planes", "logical_count", "reward", "coins", "sim_seconds", "wall_ms",
          "game_wall_ms", "bot_wall_ms", "group_offscreen_frames", "group_hidden_frames"]
levels = [json.loads(line) for line in lines[:2]]
for number, level in enumerate(levels, 1):
    # The flight's track follows the fields every line has.
    assert list(level) == fields + ["timeline", "path", "rings"], list(level)
    times = [t for t, _ in level["timeline"]]
    assert times == sorted(times) and times[0] == 0 and len(level["path"]) == len(times), level
    assert level["timeline"][-1][1] == level["live_planes"], level
    xs = [x for x, _ in level["path"]]
    assert xs == sorted(xs) and all(abs(z) <= 10 for _, z in level["path"]), level
    # Rings are named by their place in the level file.
    rings = json.load(open(level_files[level["index"]]))["rings"]
    for t, index, kind, value in level["rings"]:
        assert 0 < t <= times[-1] and (rings[index]["type"], rings[index]["value"]) == (kind, value), level
    assert (level["level"], level["index"], level["result"]) == (number, number - 1, "completed"), level
    assert level["live_planes"] >= 1 and level["reward"] > 0, level
    assert level["sim_seconds"] > 6.6, level  # the finish sequence alone takes 6.6 s
    assert level["game_wall_ms"] + level["bot_wall_ms"] - level["wall_ms"] in (-1, 0, 1), level  # rounding
assert levels[1]["coins"] == levels[0]["reward"] + levels[1]["reward"], levels
summary = json.loads(lines[2])
assert summary["summary"] is True, summary
assert (summary["levels"], summary["completed"], summary["failed"]) == (2, 2, 0), summary
assert summary["coins"] == levels[1]["coins"], summary
assert abs(summary["sim_seconds"] - sum(l["sim_seconds"] for l in levels)) < 0.05, summary
assert summary["speedup"] > 0, summary
assert summary["game_speedup"] >= summary["speedup"], summary
PY
echo "sim levels: ok"
