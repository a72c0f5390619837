#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang and runs each of them, all at once, for
# SECONDS (default 120) on a copy of its seeds; prints the runs of each and
# ends non-zero when any target found a crash, a leak or undefined behaviour.
#   tests/fuzz/run.sh [SECONDS] [NAME...]   NAME: e.g. reference_rates
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-120}
shift || true
CC=clang CXX=clang++ BUILD_DIR=build-fuzz ./build.sh -DMONETA_FUZZ=ON -DMONETA_BENCHMARKS=OFF >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/moneta-fuzz.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for program in build-fuzz/bin/*_fuzz; do names+=("$(basename "$program" _fuzz)"); done
fi

for name in "${names[@]}"; do
  if [ ! -x "build-fuzz/bin/${name}_fuzz" ]; then
    echo "no fuzz target named $name (they are: $(ls build-fuzz/bin | sed -n 's/_fuzz$//p' | tr '\n' ' '))" >&2
    exit 2
  fi
done

pids=()
for name in "${names[@]}"; do
  mkdir -p "$work/$name/seeds" "$work/$name/windows"
  if [ -d "tests/fuzz/corpus/$name" ]; then cp -- tests/fuzz/corpus/"$name"/* "$work/$name/seeds/"; fi
  (cd "$work/$name" && TAZU_WINDIR="$work/$name/windows" \
     "$OLDPWD/build-fuzz/bin/${name}_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
     seeds >log.txt 2>&1) &
  pids+=($!)
done

failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$name/log.txt" | grep -o '[0-9]*$' || true)
  if [ "$status" -eq 0 ]; then
    echo "$name: ${runs:-?} runs in $seconds s, no crash"
  else
    failed=1
    echo "$name: FAILED (status $status) after ${runs:-?} runs:"
    grep -m5 -E 'ERROR|SUMMARY|runtime error' "$work/$name/log.txt" || tail -5 "$work/$name/log.txt"
    mkdir -p build-fuzz/failures
    cp -- "$work/$name"/crash-* "$work/$name"/leak-* "$work/$name"/timeout-* build-fuzz/failures/ 2>/dev/null || true
  fi
done
[ "$failed" -eq 0 ] || echo "the inputs that failed are in build-fuzz/failures/" >&2
exit "$failed"
