#!/usr/bin/env bash
# Counts with callgrind the instructions per item of the batched open alone (BenchEditor::OpenInBatches:
# the library, the engine and the embedded server's answers) and of the pugixml parse of the same XML
# (ParseText), for each kind of the breakdown and for the mix, at 10,000 items; then of a server
# "ModifyDoc" of 10,000 changes (ServerMessagePump::OnModifyDocResponse, beside the parse of the same
# message) and of a commit of 10,000 edits (EngineChangeQueue::Send, which has no parse of its own);
# prints them with their ratio. Instructions do not wait on a busy machine as seconds do. Usage:
# callgrind-open.sh <bench_MainRoad> [output folder]; callgrind's files stay in the folder for
# callgrind_annotate.
set -euo pipefail

program=$1
out=${2:-$(dirname "$program")/callgrind}
mkdir -p "$out"

ITEMS=10000
# row, the benchmark measured and the function counted, then the parse beside it ("-" for none).
# Google Benchmark adds "/real_time" to the names.
OPEN='BenchEditor::OpenInBatches(*'
PARSE='(anonymous namespace)::ParseText(*'
ROWS=("Graphics Open.Graphics $OPEN ParseOpen.Graphics" "Equipment Open.Equipment $OPEN ParseOpen.Equipment"
      "Pipes Open.Pipes $OPEN ParseOpen.Pipes" "Labels Open.Labels $OPEN ParseOpen.Labels"
      "Mix Open/$ITEMS $OPEN ParseOpen/$ITEMS"
      "Modify Modify/$ITEMS ServerMessagePump::OnModifyDocResponse(* ParseModify/$ITEMS"
      "Commit Commit/$ITEMS EngineChangeQueue::Send() -")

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
for row in "${ROWS[@]}"; do
    read -r _ benchmark function parse <<<"$row"
    measure "$benchmark" "$function" &
    pids+=($!)
    [ "$parse" = - ] && continue
    measure "$parse" "$PARSE" &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" -eq 0 ] || exit 1

printf '%-10s %7s %16s %17s %7s\n' run items "instr/item" "parse instr/item" ratio
for row in "${ROWS[@]}"; do
    read -r name benchmark _ parse <<<"$row"
    parsed=0
    [ "$parse" = - ] || parsed=$(collected "$parse")
    awk -v name="$name" -v items="$ITEMS" -v run="$(collected "$benchmark")" -v parse="$parsed" \
        'BEGIN { if (parse > 0) printf "%-10s %7d %16.0f %17.0f %7.1f\n", name, items, run / items, parse / items, run / parse
                 else printf "%-10s %7d %16.0f %17s %7s\n", name, items, run / items, "-", "-" }'
done
# What an edit sends shows apart from what each element written costs: the commit's elements (its
# items written, parts included) per edit, and its instructions per element.
commit_elements=$(grep -o '"elements": [0-9.e+]*' "$out/Commit-$ITEMS.json" | awk '{ print $2 + 0 }')
awk -v items="$ITEMS" -v run="$(collected "Commit/$ITEMS")" -v elements="$commit_elements" \
    'BEGIN { if (elements > 0) printf "Commit: %.2f elements written per edit, %.0f instructions per element\n", elements / items, run / elements }'
echo "instructions over one iteration each: an open in BenchEditor::OpenInBatches, a modify in" \
    "ServerMessagePump::OnModifyDocResponse, a commit in EngineChangeQueue::Send, a parse in ParseText;" \
    "ratio: the run over its parse. callgrind's files: $out"
