#!/usr/bin/env bash
# Runs inside an X display (xvfb-run gives one): starts the desktop program, waits for its
# window, checks that it stays up, then ends the session in one of two ways:
#   desktop_session.sh quit-from-menu PROGRAM
#     quits through "Archivo" > "Salir" as a user would and expects the program to end.
#   desktop_session.sh count-colour PROGRAM PROBE RRGGBB [ARGUMENTS...]
#     starts the program with the arguments (a .vorq file, or none), counts the window's
#     pixels of one colour with the probe, then ends the program.
# Prints one line per step; exits non-zero at the first step that fails.
set -u
ending=$1
program=$2
shift 2
arguments=()
case $ending in
  quit-from-menu) finish=quit_from_menu ;;
  count-colour)
    finish=count_colour
    probe=$1
    colour=$2
    shift 2
    arguments=("$@")
    ;;
  *)
    echo "unknown ending: $ending"
    exit 2
    ;;
esac

# A settings folder and a data folder of its own: the run starts as a first run, finds no
# recording left behind by anything else, and leaves the user's settings and recordings alone.
XDG_CONFIG_HOME=$(mktemp -d)
VORQ_DATA_DIR=$(mktemp -d)
export XDG_CONFIG_HOME VORQ_DATA_DIR
trap 'rm -rf "$XDG_CONFIG_HOME" "$VORQ_DATA_DIR"' EXIT

"$program" "${arguments[@]}" &
pid=$!

stop() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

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
    stop
    exit 1
  fi
  wait "$pid"
  echo "closed with status $?"
}

count_colour() {
  QT_QPA_PLATFORM=xcb "$probe" "$window" "$colour" ${VORQ_PROBE_PNG:+"$VORQ_PROBE_PNG"} || { stop; exit 1; }
  stop
  echo "ended"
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

sleep 3  # a file named on the command line is read and the viewer drawn meanwhile
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  echo "the program ended by itself with status $?"
  exit 1
fi
echo "still running"

"$finish"
