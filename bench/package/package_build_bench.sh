#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The cost of the Debian package build (tools/package/build-deb.sh: a copy of
# the tree, dpkg-buildpackage -b -us -uc, lintian) on as many cores as CI has:
# BENCH_CORES (default 2) processors, chosen with taskset. Prints the time.
set -euo pipefail
tree=@MONETA_SOURCE_DIR@
cores=${BENCH_CORES:-2}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
last=$((cores - 1))
SECONDS=0
OUT_DIR="$out" taskset -c "0-$last" "$tree/tools/package/build-deb.sh" >"$out/log" 2>&1 ||
  { tail -20 "$out/log"; exit 1; }
echo "package build and lintian on $cores cores: $SECONDS s"
