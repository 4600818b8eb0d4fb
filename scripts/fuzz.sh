#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target for N executions (default 100000), J targets at a
# time (-j J, default 3); prints a Markdown table of executions per second and findings per target.
# Names after the options run only those targets. Exits 1 when any target found anything.
#   scripts/fuzz.sh 1000000            scripts/fuzz.sh 5000 -j 2 board save_record
# Corpora grow under build/fuzz/corpus/<target>/ from run to run; each run's findings (the input
# that crashed, hung or ran out of memory, and the logs) are under build/fuzz/findings/<target>/.
# PLANKORA_FUZZ_SHALLOW=1 turns the deep-nesting mutation off, to look past the deep-nesting faults.
set -euo pipefail
cd "$(dirname "$0")/.."

MAX_ROUNDS=20  # findings per target and run at most
DESCRIBED=3    # findings per target run again to say what they are
ALL=(save_record prefs_store settings board base64_zlib remote_config term_table level_index_config catalogue
     realtime_database)
runs=100000
jobs=3
chosen=()
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    [0-9]*) runs="$1"; shift ;;
    *) chosen+=("$1"); shift ;;
  esac
done
[ ${#chosen[@]} -eq 0 ] && chosen=("${ALL[@]}")

# The longest input each format may take: large enough for the deep nesting the mutators make (the
# remote configuration and the preference store are read up to their 1 MB caps; packed boards and
# strings reach depth through zlib).
max_len() {
  case "$1" in
    board|base64_zlib) echo 65536 ;;
    save_record|term_table|level_index_config|catalogue) echo 262144 ;;
    *) echo 1100000 ;;
  esac
}

bash scripts/deps.sh --fuzz >&2
cmake --preset fuzz >/dev/null
cmake --build build/fuzz -j"$jobs" --target plankora_fuzz >&2

out=build/fuzz
rm -rf "$out/seeds"
"$out/fuzz/plankora_fuzz_seeds" "$out/seeds" >&2

symbolizer=$(command -v llvm-symbolizer-16 || command -v llvm-symbolizer || true)
export ASAN_SYMBOLIZER_PATH="$symbolizer"
export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:dedup_token_length=3:symbolize=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:dedup_token_length=3"

# One target, in rounds: a round ends at N executions or at a finding; the failing input is then set
# aside from the corpus and the seeds, and the next round goes on with the executions left.
run_target() {
  local t=$1 corpus="$out/corpus/$1" findings="$out/findings/$1"
  rm -rf "$findings"
  mkdir -p "$corpus" "$findings"
  cp -r "$out/seeds/$t" "$findings/seeds"
  local left=$runs executed=0 round=0 start end log status n input sha
  start=$(date +%s.%N)
  while [ "$left" -gt 0 ] && [ "$round" -lt "$MAX_ROUNDS" ]; do
    round=$((round + 1))
    log="$findings/round-$round.log"
    status=0
    "$out/fuzz/fuzz_$t" -runs="$left" -max_len="$(max_len "$t")" -dict="fuzz/dict/$t.dict" -timeout=25 \
      -rss_limit_mb=3072 -malloc_limit_mb=2048 -print_final_stats=1 -print_funcs=0 \
      -artifact_prefix="$findings/" "$corpus" "$findings/seeds" >"$log" 2>&1 || status=$?
    n=$(grep -oE 'stat::number_of_executed_units: [0-9]+' "$log" | tail -1 | awk '{ print $2 }' || true)
    executed=$((executed + ${n:-0}))
    left=$((left - ${n:-0}))
    [ "$status" -eq 0 ] && break
    input=$(grep -oE 'Test unit written to [^ ]+' "$log" | tail -1 | awk '{ print $NF }' || true)
    [ -n "$input" ] && [ -f "$input" ] || break  # failed without an input to blame: nothing to go past
    sha=$(sha1sum "$input" | awk '{ print $1 }')
    rm -f "$corpus/$sha"
    sha1sum "$findings/seeds"/* 2>/dev/null | awk -v sha="$sha" '$1 == sha { print $2 }' | xargs -r rm -f
  done
  end=$(date +%s.%N)
  echo "$start $end $executed" >"$findings/time"
}

running=0
for t in "${chosen[@]}"; do
  [ -x "$out/fuzz/fuzz_$t" ] || { echo "no fuzz target '$t' (targets: ${ALL[*]})" >&2; exit 2; }
  echo "fuzzing $t for $runs executions" >&2
  run_target "$t" 2>/dev/null &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

# What one finding is, from its input run again alone: the rule the target checks, else the
# sanitizer's or libFuzzer's verdict and the innermost frame of the project's own code (for a stack
# overflow, whose report shows only the recursing frames, gdb finds it at the outer end).
project_frame() {
  awk -v root="$PWD/" '
    /^ *#[0-9]+ / && index($0, root) && !index($0, root "fuzz/") && !index($0, root "build/") {
      file = substr($0, index($0, root) + length(root))
      file = match(file, /^[^: ]+:[0-9]+/) ? substr(file, 1, RLENGTH) : file
      fn = $0; sub(/^ *#[0-9]+ +(0x[0-9a-f]+ in )?/, "", fn); gsub(/\(anonymous namespace\)::/, "", fn)
      while (gsub(/<[^<>]*>/, "", fn)) {}
      sub(/[ (].*/, "", fn)
      print fn " (" file ")"; exit
    }'
}
describe() {
  local t=$1 input=$2 log rule kind where
  log=$(timeout 120 "$out/fuzz/fuzz_$t" -timeout=25 -rss_limit_mb=3072 -malloc_limit_mb=2048 "$input" 2>&1 || true)
  rule=$(grep -m1 -oE '==FUZZ== rule broken: .*' <<<"$log" | sed 's/==FUZZ== //' || true)
  if [ -n "$rule" ]; then echo "$rule"; return; fi
  kind=$(grep -m1 -oE '(AddressSanitizer|LeakSanitizer|libFuzzer): [a-z-]+|runtime error: [^:]+' <<<"$log" || true)
  if [ "$kind" = "AddressSanitizer: stack-overflow" ] && command -v gdb >/dev/null; then
    where=$(ASAN_OPTIONS=handle_segv=0:detect_leaks=0 timeout 180 gdb -batch -ex run -ex "bt -60" \
              --args "$out/fuzz/fuzz_$t" "$input" 2>/dev/null | project_frame || true)
  else
    where=$(project_frame <<<"$log" || true)
  fi
  if [ -z "$kind" ] && grep -q '^Executed ' <<<"$log"; then kind="no longer fails when run alone"; fi
  echo "${kind:-unknown failure}${where:+ in $where}"
}

total_findings=0
echo "| target | executions | seconds | executions/s | findings | what the first findings are |"
echo "|---|---:|---:|---:|---:|---|"
for t in "${chosen[@]}"; do
  findings="$out/findings/$t"
  read -r start end done_runs <"$findings/time"
  seconds=$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.1f", e - s }')
  rate=$(awk -v n="$done_runs" -v s="$start" -v e="$end" 'BEGIN { d = e - s; printf "%.0f", (d > 0 ? n / d : 0) }')
  artifacts=$(find "$findings" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | wc -l)
  what=$(find "$findings" -maxdepth 1 -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) |
           head -"$DESCRIBED" | while read -r input; do describe "$t" "$input"; done | sort | uniq -c | sort -rn |
           awk '{ n = $1; $1 = ""; printf "%s%d× %s", (NR > 1 ? "; " : ""), n, substr($0, 2) }' | sed 's/|/\\|/g')
  total_findings=$((total_findings + artifacts))
  echo "| $t | $done_runs | $seconds | $rate | $artifacts | ${what:-none} |"
done
if [ "$total_findings" -gt 0 ]; then
  echo
  echo "Findings: $total_findings inputs under $out/findings/ (reproduce one: $out/fuzz/fuzz_<target> FILE)."
  exit 1
fi
