# Sourced by the session scripts: finds the station's windows in the X display.

# Prints the id of the first visible window whose title matches the regular expression $1,
# waiting up to 20 s; fails when none appears or the program (`pid`) ends.
wait_for_window_named() {
  local found
  for _ in $(seq 1 100); do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [[ -n $found ]] && { echo "$found"; return 0; }
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  return 1
}

# Prints the id of the first visible window other than the main one (`window`): a dialog it
# opened, whatever its title's language. Waits up to 20 s.
wait_for_dialog() {
  local found
  for _ in $(seq 1 100); do
    found=$(xdotool search --onlyvisible --name . 2>/dev/null | grep -vx "$window" | head -n 1)
    [[ -n $found ]] && { echo "$found"; return 0; }
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  return 1
}

# Sets `window` to the id of the main window of the program running as `pid`; waits up to 20 s
# for a cold start. Returns non-zero, with `window` empty, when none appears.
wait_for_main_window() {
  window=$(wait_for_window_named '^Vorq KYR Telemetry$')
}
