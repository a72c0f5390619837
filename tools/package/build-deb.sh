#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages moneta and moneta-dev from a copy of the working
# tree (dpkg-buildpackage -b -us -uc) and checks them with lintian, which must
# report no error and no warning. The packages land in OUT_DIR (default:
# build-deb/ of the tree); the copy is removed afterwards.
set -euo pipefail
tree=$(cd "$(dirname "$0")/../.." && pwd)
out=${OUT_DIR:-$tree/build-deb}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The files git knows, as they are now (committed or not), and nothing built;
# a file deleted but not yet committed stays out.
mkdir "$work/moneta"
(cd "$tree" && git ls-files -z --cached --others --exclude-standard --deduplicate) |
  while IFS= read -r -d '' file; do
    [ -e "$tree/$file" ] && (cd "$tree" && cp --parents -P -- "$file" "$work/moneta")
  done

(cd "$work/moneta" && dpkg-buildpackage -b -us -uc -j"$(nproc)")
mkdir -p "$out"
cp "$work"/*.deb "$work"/*.changes "$work"/*.buildinfo "$out"/
# --fail-on warning: a warning fails the build as an error does.
lintian --fail-on error,warning --info "$work"/*.changes
echo "packages: $(cd "$out" && ls ./*.deb | tr '\n' ' ')"
