#!/usr/bin/env bash
# Runs inside an X display (xvfb-run gives one): starts the desktop program, waits for its
# window, checks that it stays up, then quits through "Archivo" > "Salir" as a user would.
# Prints one line per step; exits non-zero at the first step that fails.
set -u
program=$1

"$program" &
pid=$!

stop() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

window=""
for _ in $(seq 1 100); do  # up to 20 s for a cold start
  window=$(xdotool search --onlyvisible --name '^Vorq KYR Telemetry$' 2>/dev/null | head -n 1)
  [[ -n $window ]] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.2
done
if [[ -z $window ]]; then
  echo "no window appeared"
  stop
  exit 1
fi
echo "window shown: $(xwininfo -id "$window" | awk '/Width:|Height:/ { printf "%s ", $2 }')"

sleep 3
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  echo "the program ended by itself with status $?"
  exit 1
fi
echo "still running"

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
  stop
  exit 1
fi
wait "$pid"
echo "closed with status $?"
