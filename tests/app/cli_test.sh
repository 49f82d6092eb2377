#!/usr/bin/env bash
# Checks of the cubegame command line: cli_test.sh CHECK CUBEGAME PNG_CHECK WORKDIR
set -u
check=$1 game=$2 png_check=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
export XDG_DATA_HOME="$work/xdg"

fail() { echo "FAIL: $*"; exit 1; }

case "$check" in
no_display)
  # Without a display (none named, or one that cannot be reached) the program says so in one
  # line and exits with status 2.
  for display in "" ":999"; do
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ${display:+DISPLAY=$display} \
      "$game" >"$work/out" 2>"$work/err"
    status=$?
    cat "$work/out" "$work/err"
    [ "$status" -eq 2 ] || fail "DISPLAY='$display': exit status $status, expected 2"
    [ ! -s "$work/out" ] || fail "DISPLAY='$display': unexpected standard output"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "DISPLAY='$display': expected one line on standard error"
    grep -q "^cubegame: no display found;.*xvfb-run.*--headless" "$work/err" \
      || fail "DISPLAY='$display': unclear message"
  done
  ;;
headless_screenshot)
  # A headless run writes a non-blank PNG of its last frame at the requested scale.
  "$game" --headless --frames 30 --scale 0.5 --screenshot "$work/last.png" --data-dir "$work/data" \
    || fail "exit status $?"
  out=$("$png_check" "$work/last.png" 3) || fail "blank or unreadable screenshot: $out"
  echo "$out"
  [[ "$out" == *": 240x400,"* ]] || fail "screenshot size, expected 240x400"
  [ -d "$work/data/gallery" ] || fail "data folder and gallery not created"
  ;;
bad_option)
  # Bad command lines give one clear line and status 2; nothing runs.
  for args in "--frames 0" "--scale abc" "--frames" "--bogus" "--headless=1"; do
    # shellcheck disable=SC2086
    "$game" $args >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq 2 ] || fail "'$args': exit status $status, expected 2"
    [ "$(wc -l <"$work/err")" -eq 1 ] || fail "'$args': expected one line: $(cat "$work/err")"
  done
  "$game" --help >"$work/out" || fail "--help failed"
  grep -q -- "--screenshot FILE" "$work/out" || fail "--help does not list the options"
  ;;
*) fail "unknown check $check" ;;
esac
echo "ok: $check"
