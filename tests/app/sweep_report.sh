#!/usr/bin/env bash
# The balance report in a real browser: a report written from a few `tolvane sim --json` runs (two seeds
# at a strong and a weak policy) loads in headless Chromium without a script error, draws its charts and
# maps, and asks for nothing from the network. Without Chromium the test is skipped (77), and fails in CI.
set -euo pipefail
tolvane="$1"
writer="$2"
levels="$3"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; for f in dom browser; do [ -f "$dir/$f" ] && { echo "--- $f"; tail -n 30 "$dir/$f"; }; done; exit 1; }
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" LP_NUM_THREADS="${LP_NUM_THREADS:-2}"

browser=$(command -v chromium || true)
if [ -z "$browser" ]; then
    [ "${CI:-}" = true ] && fail "chromium is not installed (./dev setup installs it)"
    echo "SKIP: no chromium here"
    exit 77
fi

runs=()
for seed in 1 2; do
    for policy in 1 0.3; do
        "$tolvane" sim --json --levels 4 --seed "$seed" --policy "$policy" --data-dir "$dir/data-$seed-$policy" \
            >"$dir/run-$seed-$policy" 2>/dev/null &
        runs+=("$seed" "$policy" "$dir/run-$seed-$policy")
    done
done
wait
"$writer" "$dir/report.html" "$levels" "$tolvane" "${runs[@]}" || fail "the report was not written"

# Chromium as the designers run it; as root it runs only without its sandbox.
flags=(--headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update
       --disable-sync --user-data-dir="$dir/profile" --window-size=1400,2400)
[ "$(id -u)" = 0 ] && flags+=(--no-sandbox)
"$browser" "${flags[@]}" --dump-dom "file://$dir/report.html" >"$dir/dom" 2>"$dir/browser" || fail "chromium failed"
"$browser" "${flags[@]}" --screenshot="$dir/shot.png" "file://$dir/report.html" >>"$dir/browser" 2>&1 ||
    fail "no screenshot"

python3 - "$dir" "$(dirname "$0")/../support" <<'PY' || fail "the report is not as expected"
import re, sys
sys.path.insert(0, sys.argv[2])
from png import read_png
d = sys.argv[1]
html = open(f"{d}/report.html", encoding="utf-8").read()
dom = open(f"{d}/dom", encoding="utf-8").read()
root = re.search(r"<html[^>]*>", dom).group(0)
assert 'data-ready="1"' in root, f"the page's script did not finish: {root}"
assert "data-script-error" not in root, f"a script error: {root}"
# Self-contained: nothing is fetched.
assert not re.search(r'(src|href)="(https?:)?//', html), "the page loads something from the network"
assert "<link" not in html, "the page links a resource"
# The summary names every level played, with a win rate per policy; each level has its charts and map.
played = sorted({int(m) for m in re.findall(r'"index": (\d+)', open(f"{d}/run-1-1").read())})
for index in played:
    assert f'id="level-{index}"' in dom, f"no section for level index {index}"
assert dom.count('class="chart winrate"') == len(played) and dom.count('class="map"') == len(played), "charts missing"
assert "<th>won, policy 1</th><th>won, policy 0.3</th>" in dom, "no win rates by policy"
assert dom.count('class="ring"') > 0 and dom.count('class="flown"') == len(played), "no rings or flown path on the maps"
assert dom.count("data:image/png;base64,") in (0, len(played)), "previews for some levels only"

# The picture: the policies' colours in the charts, the map's lanes and rings.
shot = read_png(f"{d}/shot.png")
def near(rgb, tolerance=12):
    count = 0
    for y in range(0, shot.height, 2):
        for x in range(0, shot.width, 2):
            r, g, b, _ = shot.pixel(x, y)
            if abs(r - rgb[0]) <= tolerance and abs(g - rgb[1]) <= tolerance and abs(b - rgb[2]) <= tolerance:
                count += 1
    return count
colours = {"policy 1": (0x1f, 0x6f, 0xd1), "policy 0.3": (0xe8, 0x59, 0x0c), "lanes": (0xcf, 0xe3, 0xf7),
           "add rings": (0x37, 0xb2, 0x4d)}
counts = {name: near(rgb) for name, rgb in colours.items()}
assert counts["policy 1"] > 400 and counts["policy 0.3"] > 100, counts
assert counts["lanes"] > 5000 and counts["add rings"] > 20, counts
PY
echo "sweep report: ok"
