#!/bin/sh
# The picker's first page, a pick and 20 photos, as `picker_cost` measures them, for each build
# folder given, one beside the other: ROUNDS rounds, each running every build in turn, and the
# median of each figure. Builds of earlier versions take bench/picker_cost.cpp as it is (it uses
# only the picker's and the loader's interfaces). Writes the pictures into DIR first.
#   bench/picker_costs.sh DIR ROUNDS BUILD...
set -eu
dir=$1
rounds=$2
shift 2
tool() { echo "$1/platform/picker_cost"; }
mkdir -p "$dir"
[ -d "$dir/page" ] || "$(tool "$1")" write "$dir/page" 7 2
[ -d "$dir/twenty" ] || "$(tool "$1")" write "$dir/twenty" 20 0
[ -f "$dir/photo.jpg" ] || "$(tool "$1")" photo "$dir/photo.jpg"
out=$(mktemp -d)
i=0
while [ $i -lt "$rounds" ]; do
    n=0
    for build in "$@"; do
        n=$((n + 1))
        "$(tool "$build")" fill "$dir/page" >>"$out/page.$n"
        "$(tool "$build")" fill "$dir/twenty" | tail -n 1 >>"$out/twenty.$n"
        "$(tool "$build")" pick "$dir/photo.jpg" >>"$out/pick.$n"
    done
    i=$((i + 1))
done
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The median of the field after the word $2 in the lines of $1 that hold $3.
field() {
    grep -- "$3" "$1" |
        awk -v w="$2" '{ for (i = 1; i < NF; i++) if ($i == w) print $(i + 1) }' | median
}
n=0
for build in "$@"; do
    n=$((n + 1))
    page=$(field "$out/page.$n" filled "page 1")
    cards=$(field "$out/page.$n" card-1.png "page 1")/$(field "$out/page.$n" card-2.png "page 1")
    pick=$(field "$out/pick.$n" read pick)
    pickCpu=$(awk '{ print $5 }' "$out/pick.$n" | median)
    cpu=$(awk '{ print $3 }' "$out/twenty.$n" | median)
    peak=$(awk '{ print $6 }' "$out/twenty.$n" | median)
    code=$(grep -c "code found" "$out/pick.$n" || true)
    [ $n -eq 1 ] && base="$page $pick $cpu $peak"
    ratios=$(echo "$base" | awk -v p="$page" -v k="$pick" -v c="$cpu" -v m="$peak" \
        '{ printf "%.2fx %.2fx %.2fx %.2fx", p / $1, k / $2, c / $3, m / $4 }')
    printf '%s\n  first page %s s (cards %s s); pick %s s (%s s CPU, code found %s of %s);\n' \
        "$build" "$page" "$cards" "$pick" "$pickCpu" "$code" "$rounds"
    printf '  20 photos %s s CPU, %s MB peak; beside the first build: %s\n' "$cpu" "$peak" "$ratios"
done
rm -r "$out"
