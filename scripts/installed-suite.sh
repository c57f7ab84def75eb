#!/usr/bin/env bash
# The installed suite as a new user gets it: installs the distribution folder of a build with
# `setup` into a fresh home, hides the build's library folder, then syncs a handheld folder of
# capture databases through the installed HotSync host and conduit, starts the installed KorvaneW
# on the installed sample capture (offscreen, then on a private X display to see it open) and
# checks every desktop entry the suite wrote.
#   bash scripts/installed-suite.sh BUILD_FOLDER
set -euo pipefail
build=$(cd "${1:?usage: installed-suite.sh BUILD_FOLDER}" && pwd)
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
say() { echo "-- installed suite: $*"; }
fail() { echo "installed suite: $*" >&2; exit 1; }

work=$(mktemp -d)
lib="$build/lib"
hidden="$build/lib.out-of-reach"
app_pid=
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null
  [[ -d "$hidden" ]] && mv "$hidden" "$lib"
  rm -rf "$work"
}
trap cleanup EXIT

# A user of our own: home, runtime folder, no display, nothing inherited that points elsewhere.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME/Desktop" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_DESKTOP_DIR XDG_CONFIG_DIRS LD_LIBRARY_PATH DISPLAY WAYLAND_DISPLAY
install_folder="$HOME/Korvane"

cp -a "$build/distribution" "$work/distribution"
"$build/bin/handheld_captures" write "$work/handheld"

say "the build's library folder is out of reach"
[[ -d "$lib" ]] && mv "$lib" "$hidden"

say "HotSync user Ann"
cd "$work/distribution"
./hotsync adduser Ann || fail "hotsync adduser failed"
./hotsync users | grep -qw Ann || fail "hotsync users does not list the user just added"

say "setup"
printf '\n\n\n' | ./setup >"$work/setup.txt" || fail "setup exited with $?"
grep -q '^All software successfully installed\.$' "$work/setup.txt" || { cat "$work/setup.txt"; fail "setup did not install everything"; }
if grep -q 'failed' "$work/setup.txt"; then cat "$work/setup.txt"; fail "a setup step failed"; fi

say "the installed files need nothing of the build"
for file in "$install_folder/Win32/KorvaneW" "$install_folder/Conduit/"{libKorvaneCn.so,libkorvane_sync.so,hotsync}; do
  if readelf -d "$file" | grep -E 'R(UN)?PATH' | grep -v -E '\[\$ORIGIN[^]]*\]$'; then
    fail "$file has a run path that does not start at \$ORIGIN"
  fi
  if ldd "$file" | grep -F -e "not found" -e "$build/"; then
    fail "$file loads a library it cannot find or one from the build"
  fi
done

say "HotSync through the installed host and conduit"
cd "$work"
mkdir -p "$work/desktop"
"$install_folder/Conduit/hotsync" sync --handheld "$work/handheld" --desktop "$work/desktop" --user Ann >"$work/hotsync.txt" 2>&1 ||
  { cat "$work/hotsync.txt"; fail "hotsync sync failed"; }
"$build/bin/handheld_captures" check "$work/desktop/Ann"
[[ -f "$work/handheld/KorvanePalm.prc" ]] || fail "the queued handheld application did not reach the handheld"

say "KorvaneW on the installed sample capture"
# Its single-instance channel lives in the temporary folder: a private one keeps it from handing
# the file to a KorvaneW that someone else runs on this machine.
export TMPDIR="$work/tmp"
mkdir -m 700 "$TMPDIR"
QT_QPA_PLATFORM=offscreen "$install_folder/Win32/KorvaneW" "$install_folder/Sample Data Files/Sample1.kcd" >"$work/korvanew.txt" 2>&1 &
app_pid=$!
sleep 5
kill -0 "$app_pid" 2>/dev/null || { cat "$work/korvanew.txt"; fail "KorvaneW ended at once"; }
kill "$app_pid" && wait "$app_pid" 2>/dev/null || true
app_pid=
# Offscreen a failed open would sit in its message box unseen; on a private X display the main
# window's title shows that the capture is open.
say "KorvaneW shows the installed sample capture on a private X display"
bash "$root/testing/run-on-xvfb.sh" 1024x768 bash -c '
  QT_QPA_PLATFORM=xcb "$1" "$2" >"$3" 2>&1 &
  app=$!
  shown=1
  for _ in $(seq 1 200); do
    if xwininfo -root -tree 2>/dev/null | grep -qF "\"Korvane Win - Sample1.kcd\""; then shown=0; break; fi
    kill -0 "$app" 2>/dev/null || break
    sleep 0.1
  done
  kill "$app" 2>/dev/null; wait "$app" 2>/dev/null
  exit $shown' bash "$install_folder/Win32/KorvaneW" "$install_folder/Sample Data Files/Sample1.kcd" "$work/korvanew-x11.txt" ||
  { cat "$work/korvanew-x11.txt"; fail "KorvaneW did not show Sample1.kcd"; }
entry="$HOME/.local/share/applications/Korvane.Document.desktop"
grep -qF "Exec=\"$install_folder/Win32/KorvaneW\" %f" "$entry" || fail "KorvaneW did not register the captured-data file type"

say "desktop entries"
mapfile -t entries < <(find "$HOME/Desktop" "$HOME/.local/share/applications" -name '*.desktop')
[[ ${#entries[@]} -eq 6 ]] || fail "expected 6 desktop entries, found ${#entries[@]}: ${entries[*]}"
for file in "${entries[@]}"; do
  desktop-file-validate "$file" || fail "$file is not a valid desktop entry"
  grep -q '^Type=Application$' "$file" || fail "$file is not an application entry"
  grep -q '^Icon=korvane$' "$file" || fail "$file names no icon"
done
for size in 16 24 32 48 64 128 256; do
  [[ -s "$HOME/.local/share/icons/hicolor/${size}x${size}/apps/korvane.png" ]] || fail "no ${size}x${size} program icon"
done
say "all good"
