#!/usr/bin/env bash
# fuzz-long.sh [SECONDS] [NAME...]: the long run of the coverage-guided fuzz targets.
#
# Builds the fuzz targets in build-fuzz/ (clang, address + undefined-behaviour sanitizers), then
# runs every target named (all of build-fuzz/fuzz/fuzz_* by default) at the same time, each on one
# core, for SECONDS (default 900). Each run starts from its committed seed corpus
# (<part>/tests/fuzz/corpus/<name>) and keeps what it finds in build-fuzz/fuzz-corpus/<name>, so a
# later run goes on from there; a failing input lands in build-fuzz/fuzz-findings/ and the log in
# build-fuzz/fuzz-logs/<name>.log. Prints a line per target (time, executions, coverage) and
# exits non-zero when any target found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-900}
shift || true

cmake -S . -B build-fuzz -DVEXO_FUZZ=ON -DVEXO_SANITIZE=address,undefined -DVEXO_WERROR=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" --target fuzz_targets >/dev/null

names=("$@")
if ((${#names[@]} == 0)); then
  for exe in build-fuzz/fuzz/fuzz_*; do names+=("${exe##*/fuzz_}"); done
fi

root=$PWD/build-fuzz
mkdir -p "$root/fuzz-logs" "$root/fuzz-findings"
# The targets save files on every input; a memory-backed scratch folder keeps that quick.
scratch_base=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_base=/dev/shm
export QT_QPA_PLATFORM=offscreen
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

pids=()
for name in "${names[@]}"; do
  seeds=$(find "$PWD" -path "$PWD/build*" -prune -o -type d -path "*/tests/fuzz/corpus/$name" -print | head -1)
  mkdir -p "$root/fuzz-corpus/$name"
  scratch=$(mktemp -d "$scratch_base/vexo-fuzz-$name-XXXXXX")
  (
    cd "$root/fuzz-findings"
    TMPDIR=$scratch "$root/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$root/fuzz-findings/$name-" \
        "$root/fuzz-corpus/$name" ${seeds:+"$seeds"} >"$root/fuzz-logs/$name.log" 2>&1
    status=$?
    rm -rf "$scratch"
    exit $status
  ) &
  pids+=($!)
done

status=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then result=clean; else result="FOUND A FAULT (see build-fuzz/fuzz-logs/$name.log)"; status=1; fi
  log=$root/fuzz-logs/$name.log
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log")
  last=$(grep -E '^#[0-9]+' "$log" | tail -1 | grep -oE 'cov: [0-9]+ ft: [0-9]+' || true)
  echo "$name: ${took:-?} s, ${runs:-?} executions, ${last:-no coverage line}: $result"
done
exit $status
