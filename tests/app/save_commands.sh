#!/usr/bin/env bash
# `tolvane save dump|check|rewrite` on files that .NET's BinaryFormatter wrote (the fuzzer's seeds).
set -euo pipefail
tolvane="$1"
corpus="$2"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() { # expected-code args...
    local want="$1"; shift
    set +e
    "$tolvane" "$@" >"$dir/out" 2>"$dir/err"
    local got=$?
    set -e
    [ "$got" -eq "$want" ] || { cat "$dir/out" "$dir/err"; fail "tolvane $* exited $got, expected $want"; }
}

run 0 save check "$corpus/mono-mid-game.bin"
[ ! -s "$dir/err" ] || fail "check of a good file printed: $(cat "$dir/err")"
run 0 save check "$corpus/mono-first-launch-over-mid-game.bin"

run 1 save check "$corpus/cut-mid-game.bin"
[ "$(wc -l <"$dir/err")" -eq 1 ] || fail "check of a cut file did not print exactly one line"
grep -q "cut-mid-game.bin: offset [0-9]*: " "$dir/err" || fail "no file and offset in: $(cat "$dir/err")"
run 1 save check "$dir/no-such-file"
[ "$(wc -l <"$dir/err")" -eq 1 ] || fail "check of a missing file did not print exactly one line"

# Only regular files are read: a device or a FIFO fails at once with one line, never reads for ever.
mkfifo "$dir/fifo"
for file in /dev/zero "$dir/fifo"; do
    for action in check dump; do
        set +e
        timeout 10 "$tolvane" save "$action" "$file" >"$dir/out" 2>"$dir/err"
        got=$?
        set -e
        [ "$got" -eq 1 ] || fail "save $action $file exited $got, expected 1"
        grep -q "not a regular file" "$dir/err" || fail "save $action $file said: $(cat "$dir/err")"
    done
done

run 0 save dump "$corpus/mono-mid-game.bin"
python3 -m json.tool "$dir/out" >/dev/null || fail "dump is not JSON"
grep -q '"1267650600228229401496703205376"' "$dir/out" || fail "dump lacks the balance as decimal text"
grep -q '"tolvane_evening_notification_9"' "$dir/out" || fail "dump lacks the notification ids"
run 1 save dump "$corpus/cut-mid-game.bin"

run 0 save rewrite "$corpus/mono-mid-game.bin" "$dir/rewritten"
cmp -s "$corpus/mono-mid-game.bin" "$dir/rewritten" || fail "rewrite of a mid-game file changed its bytes"
run 0 save rewrite "$corpus/mono-first-launch-over-mid-game.bin" "$dir/rewritten"
cmp -s "$corpus/mono-first-launch.bin" "$dir/rewritten" || fail "rewrite kept bytes after the end record"
run 0 save rewrite "$corpus/mono-empty-containers.bin" "$dir/fresh"
run 0 save check "$dir/fresh"
run 1 save rewrite "$corpus/cut-mid-game.bin" "$dir/never"
[ ! -e "$dir/never" ] || fail "a failed rewrite wrote its output"

run 2 save
run 2 save check
run 2 save rewrite "$corpus/mono-mid-game.bin"
run 2 save frobnicate "$corpus/mono-mid-game.bin"
echo "save commands: ok"
