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
python3 - "$dir/frame.png" <<'PY' || fail "the picture is wrong"
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
width, height, depth, kind = struct.unpack(">IIBB", data[16:26])
assert (width, height, depth, kind) == (360, 640, 8, 6), (width, height, depth, kind)
# Decode the rows (filters 0-4) and look at the middle of the frame.
raw, pos = b"", 8
while pos < len(data):
    length, tag = struct.unpack(">I4s", data[pos:pos + 8])
    if tag == b"IDAT":
        raw += data[pos + 8:pos + 8 + length]
    pos += 12 + length
raw = zlib.decompress(raw)
stride, rows, prev = width * 4, [], bytearray(width * 4)
for y in range(height):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 4] if i >= 4 else 0
        b = prev[i]
        c = prev[i - 4] if i >= 4 else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
white = sum(1 for y in range(300, 340) for x in range(60, 300)
            if min(rows[y][x * 4:x * 4 + 3]) > 240)
assert white > 40 * 240 * 0.6, f"the privacy panel is not in the middle ({white} white pixels)"
PY
grep -q "Screenshot at 3 s" "$dir/log" || fail "no log line for the screenshot"

if "$tolvane" --data-dir "$dir/data" --screenshot "$dir/missing/frame.png" --at 0 >"$dir/log" 2>&1; then
    fail "a screenshot into a missing folder reported success"
fi
grep -q "Screenshot failed" "$dir/log" || fail "the failure does not say so"
echo "screenshot: ok"
