#!/usr/bin/env bash
# The screenshot command on SDL's offscreen driver: a PNG of the window's size, the privacy window's
# white panel in the middle of the frame at 3 s, and a clear failure for a file that cannot be written.
# Without a GL context the test is skipped (77) on a developer's machine and fails in CI.
set -euo pipefail
tolvane="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; echo "--- log"; cat "$dir/log" 2>/dev/null; exit 1; }
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" LP_NUM_THREADS="${LP_NUM_THREADS:-2}"

if ! "$tolvane" --seed 1 --data-dir "$dir/data" --screenshot "$dir/frame.png" --at 3 --size 360x640 >"$dir/log" 2>&1; then
    if grep -q "No window for the screenshot" "$dir/log" && [ "${CI:-}" != "true" ]; then
        echo "SKIP: no OpenGL ES window here"
        exit 77
    fi
    fail "exit code"
fi
python3 - "$dir/frame.png" "$(dirname "$0")/../support" <<'PY' || fail "the picture is wrong"
import sys
sys.path.insert(0, sys.argv[2])
from png import read_png
picture = read_png(sys.argv[1])
assert (picture.width, picture.height, picture.channels) == (360, 640, 4), (picture.width, picture.height)
# The middle of the frame.
white = sum(1 for y in range(300, 340) for x in range(60, 300) if min(picture.pixel(x, y)[:3]) > 240)
assert white > 40 * 240 * 0.6, f"the privacy panel is not in the middle ({white} white pixels)"
PY
grep -q "Screenshot at 3 s" "$dir/log" || fail "no log line for the screenshot"

if "$tolvane" --data-dir "$dir/data" --screenshot "$dir/missing/frame.png" --at 0 >"$dir/log" 2>&1; then
    fail "a screenshot into a missing folder reported success"
fi
grep -q "Screenshot failed" "$dir/log" || fail "the failure does not say so"
echo "screenshot: ok"
