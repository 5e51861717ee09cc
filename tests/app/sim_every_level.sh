#!/usr/bin/env bash
# Every level is winnable and losable: in one data folder, each level is played first by the bot at
# strength 0, which must lose it (the level stays), then at strength 1, which must win it (the next
# level comes up).
set -euo pipefail
tolvane="$1"
levels=$(find "$2" -maxdepth 1 -name 'Level_*.json' | wc -l)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ "$levels" -gt 0 ] || fail "no level files in $2"

# Plays one level at the given strength and seed; sets `played` and `result`.
play() {
    "$tolvane" sim --levels 1 --json --policy "$1" --seed "$2" --data-dir "$dir/data" >"$dir/out" 2>"$dir/log" || true
    if grep -q "Scene 'MainScreen' couldn't be loaded" "$dir/log"; then
        [ "${CI:-}" = true ] && fail "the folding scene is not part of the game"
        echo "sim every level: skipped (the folding scene is not part of the game yet)"
        exit 0
    fi
    read -r played result < <(python3 -c 'import json, sys; l = json.loads(open(sys.argv[1]).readline()); print(l["index"], l["result"])' "$dir/out" 2>/dev/null || echo "none none")
}

problems=()
for ((index = 0; index < levels; index++)); do
    play 0 "$index"
    [ "$played" = "$index" ] || fail "level index $index expected, $played played (log: $(tail -n 3 "$dir/log"))"
    if [ "$result" = completed ]; then
        problems+=("index $index: strength 0 won it")
        continue # won all the same: on to the next level
    fi
    [ "$result" = failed ] || fail "index $index: strength 0 got \"$result\""
    play 1 "$index"
    [ "$played" = "$index" ] || fail "level index $index expected, $played played"
    if [ "$result" != completed ]; then
        problems+=("index $index: strength 1 got \"$result\", not a win")
        break # the levels after it cannot be reached
    fi
done
[ ${#problems[@]} -eq 0 ] || fail "$(printf '%s; ' "${problems[@]}")"
echo "sim every level: ok ($levels levels won and lost)"
