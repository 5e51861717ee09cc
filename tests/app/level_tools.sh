#!/usr/bin/env bash
# The designers' file commands: `level check` and `fold check` list every problem with the game's own
# messages (exit 1), pass sound files (exit 0) and refuse what they cannot run (exit 2, one line);
# `level preview` draws a level from above. Without a GL context the preview part is skipped on a
# developer's machine and fails in CI.
set -euo pipefail
tolvane="$1"
assets="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; for f in out err; do [ -f "$dir/$f" ] && { echo "--- $f"; cat "$dir/$f"; }; done; exit 1; }
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
run() { code=0; "$@" >"$dir/out" 2>"$dir/err" || code=$?; }

# The shipped files are sound.
run "$tolvane" level check
[ "$code" = 0 ] || fail "level check of the shipped levels: exit $code"
grep -Eq '^[0-9]+ files checked: no problems$' "$dir/out" || fail "no totals line"
run "$tolvane" fold check
[ "$code" = 0 ] || fail "fold check of the shipped planes: exit $code"

# A level with three faults and a sound one: every fault listed, in the file's order.
mkdir "$dir/levels"
python3 - "$dir/levels" <<'PY'
import json, sys
sound = {"reward": 20, "path": {"points": [{"x": 0}, {"x": 400}], "finish": {"x": 760}},
         "rings": [{"type": "Add", "value": 2, "x": 150 + 60 * i, "z": 0} for i in range(5)],
         "obstacles": [{"kind": "bomb", "x": 80, "z": -7}]}
json.dump(sound, open(sys.argv[1] + "/Level_03.json", "w"))
broken = json.loads(json.dumps(sound))
broken["rings"][3] = {"type": "Divide", "value": 0, "x": 330, "z": 0}
broken["rings"][4]["x"] = 900
broken["obstacles"][0]["kind"] = "laser"
json.dump(broken, open(sys.argv[1] + "/Level_04.json", "w"))
PY
run "$tolvane" level check "$dir/levels/Level_03.json" "$dir/levels/Level_04.json"
[ "$code" = 1 ] || fail "a broken level: exit $code"
cat >"$dir/expected" <<'TXT'
Level_04.json: rings[3].value: a Divide ring by 0
Level_04.json: rings[4].x: beyond the finish (760): 900
Level_04.json: obstacles[0].kind: unknown kind "laser" (bomb, drone, rotatingBar, levitating or car)
3 problems in 1 of 2 files
TXT
diff "$dir/expected" "$dir/out" >/dev/null || fail "level check output: $(diff "$dir/expected" "$dir/out")"
run "$tolvane" level check "$dir/levels/Level_03.json"
[ "$code" = 0 ] && grep -q "^1 file checked: no problems$" "$dir/out" || fail "a sound level: exit $code"

# Fold planes: two faults in one file, and a plane id taken by an earlier file.
mkdir "$dir/planes"
python3 - "$assets/FoldPlanes" "$dir/planes" <<'PY'
import glob, json, sys
shipped = sorted(glob.glob(sys.argv[1] + "/*.json"))
plane = json.load(open(shipped[0]))
json.dump(plane, open(sys.argv[2] + "/A.json", "w"))
json.dump(plane, open(sys.argv[2] + "/B.json", "w"))  # the same id again
broken = json.loads(json.dumps(plane))
broken["planeId"] = 999
broken["flaps"][0]["duration"] = 0
broken["steps"][0]["flaps"].append("Nowhere")
json.dump(broken, open(sys.argv[2] + "/C.json", "w"))
print(plane["planeId"], plane["flaps"][0]["name"], broken["steps"][0]["id"], file=open(sys.argv[2] + "/facts", "w"))
PY
read -r id flap step <"$dir/planes/facts"
run "$tolvane" fold check "$dir/planes/A.json" "$dir/planes/B.json" "$dir/planes/C.json"
[ "$code" = 1 ] || fail "broken fold planes: exit $code"
grep -qx "B.json: the plane id $id is taken by an earlier file" "$dir/out" || fail "no taken id"
grep -qx "C.json: flap \"$flap\" folds in 0 seconds; it needs a positive duration" "$dir/out" || fail "no duration"
grep -qx "C.json: step $step lists \"Nowhere\", which is no flap" "$dir/out" || fail "no missing flap"
grep -qx "3 problems in 2 of 3 files" "$dir/out" || fail "fold totals"

# What the commands cannot run: exit 2, one line that says why.
for args in "level check $dir/none.json" "fold check $dir/none.json" "level preview $dir/levels/Level_04.json --out $dir/x.png" \
            "level preview $dir/levels/Level_03.json" "level preview $dir/levels/Level_03.json --out $dir/x.png --size 10x10" \
            "level" "fold check --bogus"; do
    run "$tolvane" $args
    [ "$code" = 2 ] || fail "tolvane $args: exit $code, not 2"
    [ -s "$dir/err" ] || fail "tolvane $args: no reason given"
done
grep -q "^tolvane level preview: Level_04.json: rings\[3\].value: a Divide ring by 0$" <("$tolvane" level preview "$dir/levels/Level_04.json" --out "$dir/x.png" 2>&1) ||
    fail "the preview does not say why the level is refused"
for command in "level check" "level preview" "fold check"; do
    run "$tolvane" $command --help
    [ "$code" = 0 ] && grep -q "Usage" "$dir/out" || fail "$command --help"
done

# The preview: the level's own proportions by default, the asked size otherwise, and the level on the
# ground: a crate wall added to a level shows where it stands (z up the picture, flight to the right).
python3 - "$dir/levels" <<'PY'
import json, sys
level = json.load(open(sys.argv[1] + "/Level_03.json"))
level["breakables"] = [{"x": 620, "z": 8, "columns": 6, "rows": 5, "layers": 2, "pieceSize": 2}]
json.dump(level, open(sys.argv[1] + "/Level_05.json", "w"))
PY
run "$tolvane" level preview "$dir/levels/Level_03.json" --out "$dir/plain.png"
if [ "$code" = 1 ] && grep -q "tolvane level preview" "$dir/err" && [ "${CI:-}" != "true" ]; then
    echo "level tools: ok (preview skipped: no OpenGL ES here)"
    exit 0
fi
[ "$code" = 0 ] || fail "preview: exit $code"
run "$tolvane" level preview "$dir/levels/Level_05.json" --out "$dir/wall.png"
[ "$code" = 0 ] || fail "preview with a wall: exit $code"
run "$tolvane" level preview "$dir/levels/Level_03.json" --out "$dir/sized.png" --size 400x300
[ "$code" = 0 ] || fail "sized preview: exit $code"
python3 - "$dir" "$(dirname "$0")/../support" <<'PY' || fail "the previews are wrong"
import sys
sys.path.insert(0, sys.argv[2])
from png import read_png
d = sys.argv[1]
plain, wall, sized = (read_png(f"{d}/{name}.png") for name in ("plain", "wall", "sized"))
assert (sized.width, sized.height) == (400, 300), (sized.width, sized.height)
# Level_03 runs from x = -20 to 790 and z = -20 to 20: 1800 wide, 89 high.
assert (plain.width, plain.height) == (1800, 89), (plain.width, plain.height)
def differs(x0, x1, y0, y1):
    return sum(1 for y in range(y0, y1) for x in range(x0, x1) if max(abs(a - b) for a, b in zip(plain.pixel(x, y), wall.pixel(x, y))) > 40)
px = lambda x: round((x + 20) / 810 * 1800)
py = lambda z: round((20 - z) / 40 * 89)
# The wall (x 620 to 624, z 2 to 14 in 2-unit crates) changes the picture there and nowhere far from it.
assert differs(px(612), px(632), py(14), py(2)) > 0.5 * (px(624) - px(620)) * (py(2) - py(14)), "no wall"
assert differs(px(612), px(632), py(-2), py(-14)) == 0, "the wall shows on the wrong side"
assert differs(px(100), px(400), 0, plain.height) == 0, "the wall shows along the level"
# The river runs along the flight line: blue in the middle row.
r, g, b, _ = plain.pixel(px(300), py(0))
assert b > r + 60 and b > g, (r, g, b)
PY
echo "level tools: ok"
