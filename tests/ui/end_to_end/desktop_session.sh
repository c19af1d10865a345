#!/usr/bin/env bash
# Runs inside an X display (xvfb-run gives one): starts the desktop program, waits for its
# window, checks that it stays up, then ends the session in one of two ways:
#   desktop_session.sh quit-from-menu PROGRAM
#     quits through "Archivo" > "Salir" as a user would and expects the program to end.
#   desktop_session.sh count-colour PROGRAM PROBE RRGGBB [ARGUMENTS...]
#     starts the program with the arguments (a .vorq file, or none), counts the window's
#     pixels of one colour with the probe, then ends the program.
#   desktop_session.sh open-from-library PROGRAM PROBE RRGGBB VORQ
#     records two flights with VORQ (the command line tool), adds their folder to the library,
#     opens "Archivo" > "Biblioteca de vuelos...", lets the window index the folder, opens the
#     flight the table starts on with Return, then counts the colour in the main window.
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
  open-from-library)
    finish=open_from_library
    probe=$1
    colour=$2
    vorq=$3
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
recordings=$(mktemp -d)
trap 'rm -rf "$XDG_CONFIG_HOME" "$VORQ_DATA_DIR" "$recordings"' EXIT

if [[ $ending == open-from-library ]]; then
  # Two short flights from the simulator, side by side, and a file that is no recording.
  mkdir -p "$recordings/tarde"
  "$vorq" record --source simulator --seconds 3 -o "$recordings/vuelo_1.vorq" >/dev/null 2>&1 &
  "$vorq" record --source simulator --seconds 3 -o "$recordings/tarde/vuelo_2.vorq" >/dev/null 2>&1 &
  wait
  echo "no es una grabación" >"$recordings/roto.vorq"
  for file in vuelo_1.vorq tarde/vuelo_2.vorq; do
    [[ -s $recordings/$file ]] || { echo "vorq record wrote no $file"; exit 1; }
  done
  "$vorq" library add "$recordings" >/dev/null || { echo "vorq library add failed"; exit 1; }
  echo "recorded 2 flights"
fi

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

open_from_library() {
  # "Archivo" is the first menu, just under the 52-high header bar; "Biblioteca de vuelos..."
  # is the next enabled entry after "Abrir archivo Vorq..." while no file is open.
  xdotool mousemove --window "$window" 30 68 click 1
  sleep 0.5
  xdotool key Down Down Return
  library=""
  for _ in $(seq 1 50); do
    library=$(xdotool search --onlyvisible --name '^Biblioteca de vuelos' 2>/dev/null | head -n 1)
    [[ -n $library ]] && break
    sleep 0.2
  done
  if [[ -z $library ]]; then
    echo "no library window appeared"
    stop
    exit 1
  fi
  echo "library shown"
  sleep 4  # the window indexes the folder in the background
  if [[ -n ${VORQ_LIBRARY_PNG:-} ]]; then
    QT_QPA_PLATFORM=xcb "$probe" "$library" "$colour" "$VORQ_LIBRARY_PNG" >/dev/null
  fi
  # The table has the focus and starts on a flight: Return opens it in the main window.
  xdotool windowfocus --sync "$library" 2>/dev/null
  xdotool key Return
  sleep 3
  count_colour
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
