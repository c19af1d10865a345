# Sourced by the session scripts: finds the station's windows in the X display, and quits it.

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

# Quits through "Archivo" > "Salir" as a user would and waits for the program (`pid`) to end;
# prints its exit status. Exits the script with status 1 when it stays open.
quit_from_menu() {
  # "Archivo" is the first menu, just under the 52-high header bar; its last entry is "Salir".
  xdotool mousemove --window "$window" 30 68 click 1
  sleep 0.5
  xdotool key Up Return
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "still open after Salir"
    kill -KILL "$pid" 2>/dev/null
    exit 1
  fi
  wait "$pid"
  echo "closed with status $?"
}
