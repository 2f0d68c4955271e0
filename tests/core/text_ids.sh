#!/usr/bin/env bash
# The string table's generator: a well-formed table gives one constant a line; a repeated id
# or name, or a line without its name, stops the build instead of an empty text at run time.
# Usage: text_ids.sh TEXT_IDS_PY
set -euo pipefail
generator=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
table() { printf '# comment\n%b' "$1" >"$dir/t.tsv"; }
expect() {
    local what=$1 want=$2 got=0
    python3 "$generator" "$dir/t.tsv" "$dir/out.h" 2>/dev/null || got=$?
    if { [[ $want == ok ]] && ((got == 0)); } || { [[ $want == fail ]] && ((got != 0)); }; then
        echo "ok - $what"
    else
        echo "FAIL - $what (exit $got)"
        failed=1
    fi
}

table '119\tNoTaskSelected\t您没有选择要执行的任务！\n741\tTempFolder\t\\\\temp\\\\\n'
expect "a good table" ok
grep -qx 'inline constexpr int NoTaskSelected = 119; ///< 您没有选择要执行的任务！' "$dir/out.h" ||
    { echo "FAIL - the constant carries its id and text"; failed=1; }
# A comment ending in a backslash would swallow the next line.
grep -q '^inline constexpr int TempFolder = 741; ///< .*temp$' "$dir/out.h" ||
    { echo "FAIL - no comment ends in a backslash"; failed=1; }
table '119\tNoTaskSelected\tA\n119\tOther\tB\n'
expect "a repeated id" fail
table '119\tNoTaskSelected\tA\n120\tNoTaskSelected\tB\n'
expect "a repeated name" fail
table '119\t您没有选择要执行的任务！\n'
expect "a line without its name" fail
exit "$failed"
