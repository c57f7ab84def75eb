#!/usr/bin/env bash
# The run command: installs what the project needs, builds KorvaneW and the head-unit simulator,
# starts the simulator on a pseudo-terminal as COM1 and starts KorvaneW against it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh
# The same build type as the test command, so the two share one build folder.
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)"

app=build/release/bin/KorvaneW
sim=build/release/bin/headunit-sim

rundir=$(mktemp -d)
"$sim" --link "$rundir/ttyKorvane" >"$rundir/sim.log" 2>&1 &
sim_pid=$!
trap 'kill "$sim_pid" 2>/dev/null || true; rm -rf "$rundir"' EXIT
for _ in $(seq 1 50); do grep -q '^ready ' "$rundir/sim.log" 2>/dev/null && break; sleep 0.1; done
export KORVANE_COM1="$rundir/ttyKorvane"

if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  echo "run: no display; starting KorvaneW on a virtual X display (xvfb-run)."
  xvfb-run -a "$app" "$@"
else
  "$app" "$@"
fi
