#!/usr/bin/env bash
# Runs one test program on a private Xvfb screen of the given size (WIDTHxHEIGHT) with Qt's xcb
# platform, so that what only a real X server does (crossing events, mouse grabs, frame sizes
# after activation, placement on a small screen) is tested. Each run has its own server, found
# with -displayfd, so parallel ctest runs never share or race for a display.
#   run-on-xvfb.sh 1024x768 <test program> [arguments...]
set -euo pipefail
size=$1
shift
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 1 100); do
  [[ -s "$work/display" ]] && break
  kill -0 "$server" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
[[ -s "$work/display" ]] || { echo "run-on-xvfb: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
export KORVANE_TEST_PLATFORM=xcb
export KORVANE_TEST_SCREEN="$size"
"$@"
