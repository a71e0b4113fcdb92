#!/usr/bin/env bash
# Counts with callgrind the instructions per item of the batched open alone (BenchEditor::OpenInBatches:
# the library, the engine and the embedded server's answers) and of the pugixml parse of the same XML
# (ParseText), for each kind of the breakdown and for the mix, at 10,000 items; prints them with their
# ratio. Instructions do not wait on a busy machine as seconds do. Usage: callgrind-open.sh <bench_MainRoad>
# [output folder]; callgrind's files stay in the folder for callgrind_annotate.
set -euo pipefail

program=$1
out=${2:-$(dirname "$program")/callgrind}
mkdir -p "$out"

ITEMS=10000
# kind, then the benchmarks' names (Google Benchmark adds "/real_time").
KINDS=("Graphics Open.Graphics ParseOpen.Graphics" "Equipment Open.Equipment ParseOpen.Equipment"
       "Pipes Open.Pipes ParseOpen.Pipes" "Labels Open.Labels ParseOpen.Labels" "Mix Open/$ITEMS ParseOpen/$ITEMS")

# measure <benchmark> <function>: one run of the benchmark under callgrind, collecting in that function
# only. A minimum time far below one iteration's makes Google Benchmark stop after its first run, of one
# iteration; its report says so, and anything else fails, since the count would not be one open's.
measure() {
    local file="$out/${1//\//-}"
    valgrind --tool=callgrind --callgrind-out-file="$file.out" --toggle-collect="$2" "$program" \
        --benchmark_filter="^${1//./\\.}/" --benchmark_min_time=0.0001 \
        --benchmark_out="$file.json" --benchmark_out_format=json >"$file.log" 2>&1
    local iterations
    iterations=$(grep -o '"iterations": [0-9]*' "$file.json" | awk '{ sum += $2 } END { print sum }')
    if [ "$iterations" != 1 ]; then
        echo "$1 ran $iterations iterations under callgrind, not one; see $file.log" >&2
        return 1
    fi
}

# The collected instructions of that benchmark's run.
collected() { sed -n 's/^summary: //p' "$out/${1//\//-}.out"; }

pids=()
for kind in "${KINDS[@]}"; do
    read -r _ open parse <<<"$kind"
    measure "$open" 'BenchEditor::OpenInBatches(*' &
    pids+=($!)
    measure "$parse" '(anonymous namespace)::ParseText(*' &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" -eq 0 ] || exit 1

printf '%-10s %7s %16s %17s %7s\n' kind items "open instr/item" "parse instr/item" ratio
for kind in "${KINDS[@]}"; do
    read -r name open parse <<<"$kind"
    awk -v name="$name" -v items="$ITEMS" -v open="$(collected "$open")" -v parse="$(collected "$parse")" \
        'BEGIN { printf "%-10s %7d %16.0f %17.0f %7.1f\n", name, items, open / items, parse / items, open / parse }'
done
echo "open: instructions in BenchEditor::OpenInBatches, parse: in ParseText, over one iteration each;" \
    "ratio: open over parse. callgrind's files: $out"
