#!/usr/bin/env bash
# `tolvane sim --sweep` end to end: a small sweep over every level, its runs in parallel on their own
# temporary folders (none left behind), the table on stdout and in its file, the report written; the
# sweep's runs leave a lost level for the next one (`--move-on`); a progress line on a terminal only.
set -euo pipefail
tolvane="$1"
levels=$(find "$2" -maxdepth 1 -name 'Level_*.json' | wc -l)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; for f in "$dir"/out "$dir"/log; do [ -f "$f" ] && { echo "--- $f"; tail -n 30 "$f"; }; done; exit 1; }
mkdir "$dir/tmp"

# A lost level is left for the next one: strength 0 loses both levels, each once.
"$tolvane" sim --levels 2 --move-on --policy 0 --json --data-dir "$dir/data" >"$dir/out" 2>"$dir/log" || fail "move-on run"
python3 - "$dir/out" <<'PY' || fail "--move-on did not go on to the next level"
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
assert [(l["index"], l["result"]) for l in lines[:2]] == [(0, "failed"), (1, "failed")], lines
PY

code=0
TMPDIR="$dir/tmp" "$tolvane" sim --sweep --seeds 1-2 --policies 1,0 --jobs 3 --table "$dir/sweep.txt" \
    --report "$dir/report.html" >"$dir/out" 2>"$dir/log" || code=$?
[ "$code" = 0 ] || fail "sweep exit $code"
[ -z "$(ls -A "$dir/tmp")" ] || fail "temporary folders left: $(ls "$dir/tmp")"
cmp -s "$dir/out" "$dir/sweep.txt" || fail "the table file differs from the printed table"
[ -s "$dir/report.html" ] || fail "no report"
grep -q $'\r' "$dir/log" && fail "a progress line went to a file"
python3 - "$dir/out" "$levels" <<'PY' || fail "the table is not as expected"
import re, sys
text = open(sys.argv[1]).read()
levels = int(sys.argv[2])
rows = [l for l in text.splitlines() if re.match(r"\s+\d+\s+\d+ \|", l)]
assert len(rows) == levels, f"{len(rows)} rows for {levels} levels"
for number, row in enumerate(rows, 1):
    cells = [c.split() for c in row.split("|")]
    assert cells[0][0] == str(number), row
    assert cells[1][0] == "100%", row        # strength 1 wins every level
    assert cells[1][3].endswith("/2"), row   # of its two runs
    assert cells[2][0] == "0%", row          # strength 0 loses every one, each played once
assert f"strength 1: {2 * levels} of {2 * levels} levels won" in text, text
assert f"strength 0: 0 of {2 * levels} levels won" in text, text
PY

# On a terminal (script gives the runs one) the progress line shows on stderr; the JSON on stdout stays
# clean.
if command -v script >/dev/null; then
    script -qec "\"$tolvane\" sim --levels 2 --json --data-dir \"$dir/tty\" >\"$dir/json\"" "$dir/typescript" >/dev/null ||
        fail "sim on a terminal"
    grep -q "levels/s" "$dir/typescript" || fail "no progress line on the terminal"
    python3 -c 'import json, sys; [json.loads(l) for l in open(sys.argv[1])]' "$dir/json" || fail "JSON not clean"
elif [ "${CI:-}" = true ]; then
    fail "script (util-linux) is missing"
fi
echo "sim sweep: ok"
