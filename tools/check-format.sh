#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C or C++ source that git knows differs from the tree's
# .clang-format, naming each such file; `tools/check-format.sh --fix` formats
# them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed (./setup.sh installs it)" >&2
  exit 1
fi
if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "not a git checkout: nothing to check" >&2
  exit 0
fi
if [ "${1:-}" = "--fix" ]; then
  git ls-files -z -- '*.c' '*.cpp' '*.h' | xargs -0 -r clang-format -i --
  exit 0
fi
# clang-format names each file that differs in its diagnostics ("FILE:LINE:COL: ...").
report=$(git ls-files -z -- '*.c' '*.cpp' '*.h' |
  xargs -0 -r -n 50 -P "$(nproc)" clang-format --dry-run -- 2>&1 || true)
unformatted=$(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: .*-Wclang-format-violations.*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
  printf 'not formatted: %s\n' $unformatted >&2
  echo "tools/check-format.sh --fix formats them" >&2
  exit 1
fi
