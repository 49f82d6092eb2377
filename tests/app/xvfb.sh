# Sourced by the window checks: start_xvfb WORKDIR SCREEN starts Xvfb on a free display (stopped
# when the script exits) and sets `display` to its number; it fails the check if Xvfb does not
# start. Xvfb writes the number to fd 3 once it accepts connections.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$2" -nolisten tcp 3>"$1/display" >"$1/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null' EXIT
  for _ in $(seq 100); do
    [ -s "$1/display" ] && break
    kill -0 "$xvfb" 2>/dev/null || break
    sleep 0.1
  done
  display=$(head -n1 "$1/display" 2>/dev/null)
  if [ -z "$display" ]; then
    echo "FAIL: Xvfb did not start"
    cat "$1/xvfb.log"
    exit 1
  fi
}
