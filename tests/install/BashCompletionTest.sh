#!/usr/bin/env bash
# Runs the generated completion function the way bash does on <TAB> and checks
# what it offers: commands, each command's options, folders for DIR values,
# files for FILE, scenario files for SCENARIO, nothing for a URL.
#   BashCompletionTest.sh <zelvane.bash> <scratch folder>
set -uo pipefail
script=$1
work=$2
rm -rf "$work"
mkdir -p "$work/pack" "$work/scenarios"
touch "$work/first.scn" "$work/notes.txt" "$work/scenarios/loop.scn"
cd "$work" || exit 1
# shellcheck source=/dev/null
source "$script" || exit 1

failures=0
# expect OFFERED WORD...: completing the last WORD offers OFFERED (sorted, space-separated).
expect() {
    local expected=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMPREPLY=()
    _zelvane
    local offered
    offered=$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ')
    offered=${offered% }
    if [[ $offered != "$expected" ]]; then
        echo "FAIL: '$*' offered '$offered', expected '$expected'"
        failures=$((failures + 1))
    fi
}

expect "run" zelvane ru
expect "config content" zelvane con
expect "check fields new" zelvane content ""
expect "--config-state --config-url --content" zelvane run --con
expect "--quiet" zelvane demo --qu
expect "--max-depth" zelvane --no-color json --max
expect "--json" zelvane content check --js
expect "first.scn pack scenarios" zelvane run ""
expect "scenarios/loop.scn" zelvane run scenarios/
expect "first.scn pack scenarios" zelvane run --content pack ""
expect "pack scenarios" zelvane run first.scn --data-dir ""
expect "pack scenarios" zelvane content check ""
expect "first.scn notes.txt pack scenarios" zelvane json ""
expect "first.scn notes.txt pack scenarios" zelvane track video.mp4 --intrinsics ""
expect "" zelvane run first.scn --video-url ""

if ((failures > 0)); then
    echo "$failures completion cases failed"
    exit 1
fi
echo "all completion cases passed"
