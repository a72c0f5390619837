#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the project and runs every benchmark, printing the figures the issues ask
# for. Benchmarks measure; they never pass or fail.
#   bench/run.sh            all benchmarks
#   bench/run.sh idle_cpu   the ones whose name contains the word
set -euo pipefail
cd "$(dirname "$0")/.."
./build.sh >/dev/null
export QT_QPA_PLATFORM=offscreen
filter="${1:-}"
for program in build/bin/bench_*; do
  name="$(basename "$program")"
  [[ -n "$filter" && "$name" != *"$filter"* ]] && continue
  echo "=== $name"
  case "$name" in
    bench_recalculate | bench_outproc)
      "$program" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true ;;
    *) "$program" ;;
  esac
done
# The modem chain under a user's faults: killed clients, updates at once,
# ports that are someone else's (a script around the built programs).
if [[ -z "$filter" || "modem_faults" == *"$filter"* ]]; then
  echo "=== modem_faults"
  bench/modem_faults.py
fi
