#!/bin/sh
# CPU time and peak memory of reading each test picture as the load screen does, as
# `picture_cost read` reports them, and the CPU time of the read alone beside the time it may
# take (its margin): the median of ROUNDS reads each. Writes the pictures first
# when DIR lacks them.
#   bench/picture_costs.sh [build folder] [DIR] [ROUNDS]
set -eu
build=${1:-build-rel}
dir=${2:-/tmp/picture-costs}
rounds=${3:-3}
tool="$build/platform/picture_cost"
mkdir -p "$dir"
"$tool" write "$dir" >/dev/null
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
for file in "$dir"/*; do
    runs=$(i=0; while [ $i -lt "$rounds" ]; do "$tool" read "$file" || true; i=$((i + 1)); done)
    cpu=$(printf '%s\n' "$runs" | awk '{ print $2 }' | median)
    mem=$(printf '%s\n' "$runs" | awk '{ print $5 }' | median)
    read=$(printf '%s\n' "$runs" | awk '{ print $9 }' | median)
    budget=$(printf '%s\n' "$runs" | head -n 1 | awk '{ print $13 }')
    margin=$(awk -v r="$read" -v b="$budget" 'BEGIN { printf "%.1f", b / (r > 0.001 ? r : 0.001) }')
    rest=$(printf '%s\n' "$runs" | head -n 1 | sed 's/.*x)  //')
    printf '%-44s %5s s CPU %5s MB peak  read %5s s of %6s s (%5sx)  %s\n' \
        "$(basename "$file")" "$cpu" "$mem" "$read" "$budget" "$margin" "$rest"
done
