#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang in build-fuzz and runs each for a bounded
# time (default 20 s) over a copy of its seed corpus, FUZZ_JOBS of them side by side. Fails on
# any crash, leak, sanitizer report or slow input; a failing input is kept under
# build-fuzz/findings/<harness>/.
#   scripts/fuzz.sh [seconds per harness] [harness ...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
shift || true
jobs=${FUZZ_JOBS:-1}
dir=build-fuzz

cmake -S . -B "$dir" -G Ninja -DBRINDLE_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" -j "$jobs"

if [ $# -gt 0 ]; then
  harnesses=("$@")
else
  harnesses=()
  for d in fuzz/corpus/*/; do harnesses+=("$(basename "$d")"); done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
export QT_LOGGING_RULES="*=false"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One harness for its seconds; its outcome goes to $work/<harness>/result.
fuzz_one() {
  local h=$1 bin="$dir/fuzz/fuzz_$1" t0=$SECONDS status=0 runs result=ok
  mkdir -p "$work/$h/corpus" "$work/$h/artifacts"
  cp fuzz/corpus/"$h"/* "$work/$h/corpus/"
  "$bin" "$work/$h/corpus" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$work/$h/artifacts/" >"$work/$h/log" 2>&1 || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$h/log" | grep -o '[0-9]*$' || true)
  if [ "$status" -ne 0 ] || grep -q -E 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$work/$h/log"; then
    result="FAILED (exit $status)"
    mkdir -p "$dir/findings/$h"
    cp "$work/$h/log" "$dir/findings/$h/log"
    cp "$work/$h/artifacts/"* "$dir/findings/$h/" 2>/dev/null || true
  fi
  printf '%-20s %12s %8s  %s\n' "$h" "${runs:-?}" "$((SECONDS - t0))" "$result" >"$work/$h/result"
}

for h in "${harnesses[@]}"; do
  [ -x "$dir/fuzz/fuzz_$h" ] || { echo "no harness fuzz_$h" >&2; exit 2; }
done

# Side by side, as many at a time as there are jobs; each keeps its own seconds.
start=$SECONDS
running=0
for h in "${harnesses[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$h" &
  running=$((running + 1))
done
wait

failed=()
printf '%-20s %12s %8s  %s\n' harness executions seconds result
for h in "${harnesses[@]}"; do
  cat "$work/$h/result"
  if grep -q FAILED "$work/$h/result"; then failed+=("$h"); fi
done
echo "fuzz: $((SECONDS - start)) s of fuzzing, $jobs at a time"

if [ ${#failed[@]} -gt 0 ]; then
  for h in "${failed[@]}"; do
    echo "== $h =="
    grep -E -A12 'ERROR:|runtime error:' "$dir/findings/$h/log" | head -40
    echo "(log and input in $dir/findings/$h/)"
  done
  exit 1
fi
