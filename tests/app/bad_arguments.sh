#!/usr/bin/env bash
# Bad command lines end with exit code 2 and one clear line; --help with 0.
set -euo pipefail
tolvane="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
expect() {
    local want="$1"; shift
    set +e
    "$tolvane" "$@" >"$dir/out" 2>&1
    local got=$?
    set -e
    if [ "$got" -ne "$want" ]; then
        echo "FAIL: tolvane $* exited $got, expected $want"; cat "$dir/out"; exit 1
    fi
}
touch "$dir/file"
expect 2 --seconds abc
expect 2 --seconds -1
expect 2 --log-level loud
expect 2 --no-such-flag
expect 2 sim-nothing
expect 2 --ads fill=1.5
expect 2 --ads colour=red
for size in 540 540x 0x960 540x960x2 99999x960 abcxdef; do
    expect 2 --size "$size"
done
expect 2 --screenshot "$dir/a.png" --at -1
expect 2 --headless --seconds 0 --data-dir "$dir/file/data"
grep -q "data folder" "$dir/out" || { echo "FAIL: no data folder message"; cat "$dir/out"; exit 1; }
[ "$(wc -l <"$dir/out")" -eq 1 ] || { echo "FAIL: more than one line"; cat "$dir/out"; exit 1; }
# Each of these ends with one line, never with a run that lasts for ever or in the default folder.
one_line() {
    [ "$(wc -l <"$dir/out")" -eq 1 ] || { echo "FAIL: tolvane $* said more than one line"; cat "$dir/out"; exit 1; }
}
for args in "--seconds nan" "--seconds inf" "sim --policy nan"; do
    # shellcheck disable=SC2086
    expect 2 $args
    one_line $args
done
for args in "--headless --seconds 0 --data-dir" "sim --levels 1 --data-dir" "--screenshot"; do
    # shellcheck disable=SC2086
    expect 2 $args ""
    one_line $args
done
# A picture that cannot be written is a failure, and a device is written to, never replaced.
if [ -w /dev/full ]; then
    expect 1 --screenshot /dev/full --at 0 --data-dir "$dir/shot"
    [ -c /dev/full ] || { echo "FAIL: /dev/full is no longer a device"; exit 1; }
fi
expect 2 sim --levels 0
expect 2 --seed -1
expect 2 play --seed many
expect 2 sim --policy 1.5
expect 2 sim --script "$dir/missing.json"
expect 2 sim --ads fill=2
for seeds in 8-1 abc 1- 1-2-3; do
    expect 2 sim --sweep --seeds "$seeds"
done
for policies in 1.5 1,,0 0.7,0.7 x; do
    expect 2 sim --sweep --policies "$policies"
done
expect 2 sim --sweep --jobs 0
expect 2 sim --sweep --levels 3
expect 2 sim --sweep --seed 4
expect 2 sim --seeds 1-2
expect 2 sim --report "$dir/report.html"
[ "$(wc -l <"$dir/out")" -eq 1 ] || { echo "FAIL: more than one line"; cat "$dir/out"; exit 1; }
expect 0 --help
expect 0 sim --help
grep -q -- "--sweep" "$dir/out" || { echo "FAIL: sim --help does not list --sweep"; exit 1; }
expect 0 --headless --seconds 0 --data-dir "$dir/ok" --log-level error
# A recording that cannot be written fails the run; a recorded script with a bad frame is refused.
expect 1 --headless --seconds 0.1 --data-dir "$dir/ok" --record "$dir/no/such/folder/session.json"
expect 0 --headless --seconds 0.1 --data-dir "$dir/ok" --record "$dir/session.json"
python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); assert abs(sum(d["frames"]) - 0.1) < 1e-6' \
    "$dir/session.json" || { echo "FAIL: the recording is not 0.1 s of frames"; exit 1; }
echo '{"frames": [0.02, "soon"], "steps": []}' >"$dir/bad-session.json"
expect 2 --headless --script "$dir/bad-session.json"
echo "bad arguments: ok"
