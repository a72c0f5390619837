#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The online update without a modem: modemsim plays the modem and the quote
# service on a pseudo-terminal, a private Windows directory maps COM1 to it and
# holds the demo account, and Moneta runs on it. Everything the demo made is
# removed when Moneta ends (also after Ctrl-C). Expects a built tree.
set -euo pipefail
cd "$(dirname "$0")/../.."

readonly DEMO_USER="70000,100"
readonly DEMO_PASSWORD="demo"
readonly DEMO_PHONE="555-0100"
readonly BIN=build/bin

for program in moneta modemsim tazu; do
  if [ ! -x "$BIN/$program" ]; then
    echo "demo: $BIN/$program is not built" >&2
    exit 1
  fi
done

demo_dir=$(mktemp -d "${TMPDIR:-/tmp}/moneta-demo.XXXXXX")
modemsim_pid=""
moneta_pid=""

finish() {
  if [ -n "$moneta_pid" ]; then kill "$moneta_pid" 2>/dev/null || true; wait "$moneta_pid" 2>/dev/null || true; fi
  if [ -n "$modemsim_pid" ]; then kill "$modemsim_pid" 2>/dev/null || true; wait "$modemsim_pid" 2>/dev/null || true; fi
  rm -rf -- "$demo_dir"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# modemsim names its device on its first line; its standard input stays open
# for as long as this script runs, so it also ends when the script is killed.
coproc MODEMSIM {
  exec "$BIN/modemsim" --exit-on-stdin-eof --service cis --rate 9600 --dial-delay 2000 \
    --user "$DEMO_USER" --password "$DEMO_PASSWORD" --quotes tools/demo/quotes.txt
}
modemsim_pid=$MODEMSIM_PID
device_line=""
read -r -t 10 device_line <&"${MODEMSIM[0]}" || true
device=${device_line#device: }
if [[ ! "$device" =~ ^/dev/pts/[0-9]+$ ]]; then
  echo "demo: modemsim did not name its pseudo-terminal (${device_line:-no output})" >&2
  exit 1
fi

mkdir -p "$demo_dir/windows" "$demo_dir/state"
printf '[ports]\nCOM1=%s\n' "$device" >"$demo_dir/windows/win.ini"
printf '[Com]\nUserID=%s\nPhone Number=%s\nPort=1\nBaud=1\nTimeOut=1\nLog=-1\nScripting=0\n' \
  "$DEMO_USER" "$DEMO_PHONE" >"$demo_dir/windows/moneta.ini"

cat <<TEXT
Moneta demo: modemsim plays a 9600-baud modem and CompuServe's quote service on $device,
mapped to COM1. Open the connection window ("Update", or Rates / Download), tick currencies
and press "Connect"; the demo account is user ID $DEMO_USER, password "$DEMO_PASSWORD".
Nothing outside a temporary directory is touched; it is removed when Moneta ends.
TEXT

moneta=("$BIN/moneta")
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting Moneta on a virtual display (xvfb-run)." >&2
  moneta=(xvfb-run -a "${moneta[@]}")
fi
TAZU_WINDIR="$demo_dir/windows" XDG_STATE_HOME="$demo_dir/state" "${moneta[@]}" "$@" &
moneta_pid=$!
status=0
wait "$moneta_pid" || status=$?
moneta_pid=""
exit "$status"
