#!/usr/bin/env bash
# A session played with the mouse in a window (an X server of its own, xdotool as the player) is
# recorded with --record; replayed headless from the same save and seed, each frame as long as the
# recorded one, it reaches the same level events and leaves the same save file, and sim --script reports
# the level's result as it was.
set -euo pipefail
tolvane="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; echo "--- live log"; tail -n 30 "$dir/live.log" 2>/dev/null; exit 1; }

for tool in xvfb-run xdotool; do
    if ! command -v "$tool" >/dev/null; then
        [ "${CI:-}" = true ] && fail "$tool is missing (./dev setup installs it)"
        echo "record and replay: skipped ($tool is missing)"
        exit 0
    fi
done

# A data folder past the first plane's folding, level 2 next, for both runs.
"$tolvane" sim --levels 1 --data-dir "$dir/live" >/dev/null 2>&1 || fail "sim could not prepare the save"
cp -r "$dir/live" "$dir/replay"
cp -r "$dir/live" "$dir/sim"

cat >"$dir/player.sh" <<'PLAYER'
#!/usr/bin/env bash
set -u
tolvane="$1"; dir="$2"
"$tolvane" play --seed 3 --size 540x960 --seconds 40 --data-dir "$dir/live" --record "$dir/session.json" \
    >"$dir/live.log" 2>&1 &
game=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --name Tolvane 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { kill "$game"; exit 1; }
sleep 3
xdotool mousemove --window "$window" 270 750 click 1 # "Tap to fly"
sleep 2
for _ in 1 2 3; do
    xdotool mousemove --window "$window" 270 600 mousedown 1
    for x in 250 230 210 190 170 200 250 300 350 380; do
        xdotool mousemove --window "$window" "$x" 600
        sleep 0.05
    done
    xdotool mouseup 1
    sleep 1.5
done
wait "$game"
PLAYER
chmod +x "$dir/player.sh"
# The player needs a real X window: an offscreen driver asked for by the caller would leave xdotool nothing.
env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 720x1280x24" "$dir/player.sh" "$tolvane" "$dir" ||
    fail "the windowed session failed"
[ -s "$dir/session.json" ] || fail "no recording written"
grep -q "SDL_VIDEODRIVER\|No window" "$dir/live.log" && fail "the session did not get a window"

"$tolvane" --headless --seed 3 --data-dir "$dir/replay" --script "$dir/session.json" >"$dir/replay.log" 2>&1 ||
    fail "the replay failed"

events() { grep -E "BrodCastEvent level_|Window \"|Scene '" "$1" | sed 's/^\[[^]]*\] //'; }
events "$dir/live.log" >"$dir/live.events"
events "$dir/replay.log" >"$dir/replay.events"
grep -q "level_started" "$dir/live.events" || fail "the session never started the level"
grep -qE "level_completed|level_failed" "$dir/live.events" || fail "the level had no result in the session"
diff "$dir/live.events" "$dir/replay.events" >"$dir/events.diff" || fail "the replay went otherwise: $(cat "$dir/events.diff")"
"$tolvane" save dump "$dir/live/data" >"$dir/live.json"
"$tolvane" save dump "$dir/replay/data" >"$dir/replay.json"
diff "$dir/live.json" "$dir/replay.json" >/dev/null || fail "the replay left another save"
# sim plays the recorded session too, and reports the level as it went at the window.
"$tolvane" sim --seed 3 --levels 1 --json --script "$dir/session.json" --data-dir "$dir/sim" >"$dir/sim.out" 2>/dev/null ||
    fail "sim could not play the session"
first=$(grep -oE "level_(completed|failed)" "$dir/live.events" | head -n 1 | sed 's/level_//')
python3 -c 'import json, sys; r = json.loads(open(sys.argv[1]).readline())["result"]; sys.exit(r != sys.argv[2])' \
    "$dir/sim.out" "$first" || fail "sim reported $(head -n 1 "$dir/sim.out"), the session $first"
python3 - "$dir/session.json" <<'PY' || fail "the recording is not as expected"
import json, sys

session = json.load(open(sys.argv[1]))
frames, steps = session["frames"], session["steps"]
assert abs(sum(frames) - 40) < 0.5, sum(frames)
assert len(set(round(f, 4) for f in frames)) > 3, "frames as long as the clock measured them"
kinds = {next(k for k in step if k != "at") for step in steps}
assert {"down", "move", "up"} <= kinds, kinds
PY
echo "record and replay: ok ($(grep -cE 'level_(completed|failed)' "$dir/live.events") level results)"
