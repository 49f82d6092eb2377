#!/usr/bin/env bash
# Opens the real window under Xvfb, runs 120 frames, and checks that the program quits cleanly
# on its quit event and that the window showed a picture that is not blank.
# window_smoke.sh CUBEGAME PNG_CHECK WORKDIR   (exit 77: skipped, Xvfb is not installed)
set -u
game=$1 png_check=$2 work=$3
rm -rf "$work" && mkdir -p "$work"

if ! command -v Xvfb >/dev/null; then
  echo "Xvfb is not installed; skipping the window test"
  exit 77
fi

. "$(dirname "$0")/xvfb.sh"
start_xvfb "$work" 600x900x24

# The sound system is left to find a device; without one, the program says so in one line.
DISPLAY=":$display" XDG_DATA_HOME="$work/xdg" \
  timeout 60 "$game" --frames 120 --screenshot "$work/window.png" >"$work/out" 2>&1
status=$?
cat "$work/out"
if [ "$status" -ne 0 ]; then
  echo "FAIL: cubegame exited with status $status"
  exit 1
fi
if grep -q "ALSA lib" "$work/out"; then
  echo "FAIL: the sound system wrote to the terminal"
  exit 1
fi
if [ "$(grep -c "^Sound:" "$work/out")" -gt 1 ]; then
  echo "FAIL: more than one line about the sound device"
  exit 1
fi
if ! "$png_check" "$work/window.png" 3; then
  echo "FAIL: the window showed a blank picture"
  exit 1
fi
echo "ok: window opened, drew frames and quit"
