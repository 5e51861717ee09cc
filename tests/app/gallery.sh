#!/usr/bin/env bash
# tolvane gallery at every phone shape from 9:16 to 9:21, a 3:4 tablet and the game's test sizes: every
# screen is taken, each size has its contact sheet, and the layout check finds no problem anywhere.
# Without a GL context the test is skipped (77) on a developer's machine and fails in CI.
set -euo pipefail
tolvane="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; echo "--- log"; tail -40 "$dir/log" 2>/dev/null; exit 1; }
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" LP_NUM_THREADS="${LP_NUM_THREADS:-2}"
sizes=${TOLVANE_GALLERY_SIZES:-540x960,600x800,540x1170,1080x1920,1080x2340,1080x2400,1536x2048}

if ! "$tolvane" gallery "$dir/gallery" --sizes "$sizes" >"$dir/log" 2>&1; then
    if grep -q "no window" "$dir/log" && [ "${CI:-}" != "true" ]; then
        echo "SKIP: no OpenGL ES window here"
        exit 77
    fi
    fail "the gallery found layout problems or stopped"
fi
python3 - "$dir/gallery" "$sizes" <<'PY' || fail "the gallery is incomplete"
import json, os, sys
folder, sizes = sys.argv[1], sys.argv[2].split(",")
layout = json.load(open(os.path.join(folder, "layout.json")))
screens = ["privacy", "loading", "folding-start", "folding-mid", "folding-end", "flight-start",
           "flight-start-rich", "flight", "finish", "level-complete", "level-complete-all-won", "fail",
           "plane-unlocked", "shop", "shop-bombs", "shop-rich", "settings", "no-ads", "banner",
           "interstitial", "rewarded-video"]
for size in sizes:
    assert size in layout, f"no layout for {size}"
    for screen in screens:
        assert screen in layout[size], f"{size}: no {screen}"
        assert layout[size][screen] == [], f"{size} {screen}: {layout[size][screen]}"
        assert os.path.getsize(os.path.join(folder, size, screen + ".png")) > 1000, f"{size}: {screen}.png"
    assert os.path.getsize(os.path.join(folder, f"contact-{size}.png")) > 10000, f"contact-{size}.png"
PY
grep -q "no layout problems" "$dir/log" || fail "the summary line is missing"
echo "gallery: ok"
