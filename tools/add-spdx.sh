#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the licence's SPDX line (the identifier GPL-3.0-or-later) at the top of
# every source file git knows that lacks one: after "//" in C and C++ files,
# after "#" in CMake files and shell scripts (below the "#!" line). Files that
# already carry it are left alone, so it can run again at any time.
set -euo pipefail
cd "$(dirname "$0")/.."
readonly spdx="SPDX-License-Identifier: GPL-3.0-or-later"

# add_line FILE PREFIX: inserts PREFIX+spdx as the first line, or the second
# after a "#!" line; the file is replaced whole, keeping its mode.
add_line() {
  local file=$1 prefix=$2 tmp
  head -n 3 -- "$file" | grep -q "SPDX-License-Identifier" && return 0
  tmp=$(mktemp "$file.XXXXXX")
  if head -n 1 -- "$file" | grep -q '^#!'; then
    { head -n 1 -- "$file"; printf '%s%s\n' "$prefix" "$spdx"; tail -n +2 -- "$file"; } > "$tmp"
  else
    { printf '%s%s\n' "$prefix" "$spdx"; cat -- "$file"; } > "$tmp"
  fi
  chmod --reference="$file" -- "$tmp"
  mv -- "$tmp" "$file"
}

git ls-files -z -- '*.c' '*.cpp' '*.h' | while IFS= read -r -d '' file; do
  add_line "$file" "// "
done
git ls-files -z -- 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake' '*.sh' '.ci/run' | while IFS= read -r -d '' file; do
  add_line "$file" "# "
done
