#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package Moneta needs to build, run and test.
# Fast when everything is present already; works as root or through sudo.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  qt6-base-dev qt6-serialport-dev qt6-svg-dev libqt6svg6-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  famfamfam-flag-png
  socat xvfb xauth
  poppler-utils
  # the rate history (SQLite) and its chart window; the sqlite3 shell for the import benchmark
  libsqlite3-dev qt6-charts-dev libqt6opengl6-dev sqlite3
  # paired timings of whole programs, and units to time moneta --convert against
  units hyperfine
  # the fuzz targets (libFuzzer); the tree's format check
  clang clang-format git
  # the remembered password in the desktop keyring, and a real keyring for its tests
  qtkeychain-qt6-dev gnome-keyring dbus dbus-x11
  # the Debian packages and their checks (tools/package/build-deb.sh), the
  # metainfo's and the user units' validators, a CSV reader for the tests
  debhelper dpkg-dev fakeroot lintian appstream systemd man-db python3
  # the window test on a real X server
  x11-utils
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then SUDO=(); else SUDO=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
# Another install running on the machine holds the lock: wait for it.
apt=(apt-get -o DPkg::Lock::Timeout=600)
"${SUDO[@]}" "${apt[@]}" update -qq
"${SUDO[@]}" "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
