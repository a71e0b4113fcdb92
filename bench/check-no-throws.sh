#!/usr/bin/env bash
# Fails when the main road's open of the mix, its server "ModifyDoc" or its commit of the user's edits
# throws a C++ exception: the library throws only for a failure, and these roads have none. Runs each
# at 1,000 items, one iteration. Usage: check-no-throws.sh <bench_MainRoad>
set -euo pipefail

program=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

"$program" --benchmark_filter='^(Open|Modify|Commit)/1000/' --benchmark_min_time=0.0001 \
    --benchmark_out="$out/runs.json" --benchmark_out_format=json >"$out/log" 2>&1 || { cat "$out/log"; exit 1; }

# Each run's name, then its "throws" counter, as the JSON report lists them.
awk '/"name":/ { gsub(/[",]/, "", $2); name = $2 }
     /"throws":/ { gsub(/,/, "", $2); runs++; if ($2 + 0 != 0) { printf "%s threw %d exceptions\n", name, $2; failed = 1 } }
     END { if (runs != 3) { printf "expected 3 runs with a throw count, found %d\n", runs; exit 1 } exit failed }' "$out/runs.json"
echo "no exception thrown by the open, the server message or the commit"
