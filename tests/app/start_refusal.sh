#!/usr/bin/env bash
# A start the game refuses, in a desktop session (Xvfb): the window program tells it in a small
# window as well as on standard error, and exits with status 1 once the player closes it; a
# headless run only says it on standard error.
# start_refusal.sh CUBEGAME X_WINDOW PNG_CHECK WORKDIR   (exit 77: skipped, Xvfb is not installed)
set -u
game=$1 x_window=$2 png_check=$3 work=$4
rm -rf "$work" && mkdir -p "$work"

if ! command -v Xvfb >/dev/null || ! command -v flock >/dev/null; then
  echo "Xvfb or flock is not installed; skipping the refused starts' windows"
  exit 77
fi
fail() { echo "FAIL: $*"; exit 1; }

. "$(dirname "$0")/xvfb.sh"
start_xvfb "$work" 800x600x24
export DISPLAY=":$display" XDG_DATA_HOME="$work/xdg"

# Holds the data folder and a lock file beside a linked file, as copies of the game running on
# them do (on descriptors 8 and 9 of this script, which the game is not handed).
mkdir -p "$work/data" "$work/other" "$work/synced"
exec 8<"$work/data" 9>"$work/synced/.cubegame-lock.save.json"
flock -n 8 && flock -n 9 || fail "cannot hold the folder and the file"

# refused NAME EXPECTED ARGS...: the window program refused, told in a window and on stderr.
refused() {
  local name=$1 expected=$2
  shift 2
  "$game" "$@" >"$work/$name.out" 2>"$work/$name.err" 8<&- 9<&- &
  local pid=$!
  "$x_window" "Cube Puzzle" "$work/$name.png" "$pid" || { kill "$pid"; fail "$name: no window told it"; }
  "$png_check" "$work/$name.png" 2 >/dev/null || fail "$name: the window showed nothing"
  wait "$pid"
  local status=$?
  cat "$work/$name.err"
  [ "$status" -eq 1 ] || fail "$name: exit status $status, expected 1"
  [ "$(wc -l <"$work/$name.err")" -eq 1 ] || fail "$name: expected one line on standard error"
  grep -q "^cubegame: .*$expected" "$work/$name.err" || fail "$name: the line does not say why"
}

refused already_running "already running on the data folder" --data-dir "$work/data"

touch "$work/file"
refused file_for_folder "cannot use the folder" --data-dir "$work/file"

echo '{"soundfx": 1}' >"$work/synced/save.json"
ln -s ../synced/save.json "$work/other/vantu_local_data.json"
refused linked_file "already running on the saved file $work/synced/save.json" --data-dir "$work/other"

# Headless, nothing is shown: the run ends at once (a window would wait for the player).
timeout 60 "$game" --headless --data-dir "$work/data" >"$work/headless.out" 2>"$work/headless.err" \
  8<&- 9<&-
status=$?
cat "$work/headless.err"
[ "$status" -eq 1 ] || fail "headless: exit status $status, expected 1"
grep -q "^cubegame: the game is already running" "$work/headless.err" || fail "headless: no line"
echo "ok: refused starts told in a window and on standard error"
