#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and starts Moneta. With --demo, starts it on a simulated modem
# and quote service instead (tools/demo/demo.sh), so "Connect" works without one.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
./build.sh
if [ ! -x build/bin/moneta ]; then
  echo "Moneta is not built yet; the programs there are: $(ls build/bin 2>/dev/null | tr '\n' ' ')" >&2
  exit 1
fi
if [ "${1:-}" = "--demo" ]; then
  shift
  exec tools/demo/demo.sh "$@"
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting Moneta on a virtual display (xvfb-run)." >&2
  exec xvfb-run -a build/bin/moneta "$@"
fi
exec build/bin/moneta "$@"
