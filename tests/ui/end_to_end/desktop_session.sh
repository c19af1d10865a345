#!/usr/bin/env bash
# Runs inside an X display (xvfb-run gives one): starts the desktop program, waits for its
# window, checks that it stays up, then ends the session in one of two ways:
#   desktop_session.sh quit-from-menu PROGRAM
#     quits through "Archivo" > "Salir" as a user would and expects the program to end.
#   desktop_session.sh count-colour PROGRAM PROBE RRGGBB [ARGUMENTS...]
#     starts the program with the arguments (a .vorq file, or none), counts the window's
#     pixels of one colour with the probe, then ends the program.
#   desktop_session.sh chart-views PROGRAM PROBE FOLDER FILE
#     opens the recording, zooms its RPM chart to 4x and scrolls it, then sets two cursors;
#     saves a grab of each view in FOLDER and counts the cursors' colour in each. The pointer
#     positions assume a 1600x1000 screen and the viewer scrolled to its end.
#   desktop_session.sh chart-panels PROGRAM PROBE FOLDER FILE
#     the same recording on a run that remembers the development audience and three panels
#     under the chart; sets two cursors by clicks in the panels, saves a grab in FOLDER and
#     counts the cursors' colour.
#   desktop_session.sh open-from-library PROGRAM PROBE RRGGBB VORQ
#     records two flights with VORQ (the command line tool), adds their folder to the library,
#     opens "Archivo" > "Biblioteca de vuelos...", lets the window index the folder, opens the
#     flight the table starts on with Return, then counts the colour in the main window.
# Prints one line per step; exits non-zero at the first step that fails.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/main_window.sh"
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
  chart-views)
    finish=chart_views
    probe=$1
    folder=$2
    shift 2
    arguments=("$@")
    ;;
  chart-panels)
    finish=chart_panels
    probe=$1
    folder=$2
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
if [[ $ending == chart-panels ]]; then
  # What an earlier run remembered: the development audience and three panels in the viewer.
  mkdir -p "$XDG_CONFIG_HOME/Vorq"
  printf '[view]\naudience=development\n\n[viewer]\nchartPanels=command, error, link\n' \
    >"$XDG_CONFIG_HOME/Vorq/Vorq KYR Telemetry.conf"
fi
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

count_colour() {
  QT_QPA_PLATFORM=xcb "$probe" "$window" "$colour" ${VORQ_PROBE_PNG:+"$VORQ_PROBE_PNG"} || { stop; exit 1; }
  stop
  echo "ended"
}

# The cursors' yellow.
cursor_colour=FFF176

scroll_viewer_to_end() {
  xdotool mousemove --window "$window" 800 300
  for _ in $(seq 1 20); do
    xdotool click 5
    sleep 0.05
  done
  sleep 0.5
}

chart_views() {
  scroll_viewer_to_end
  # Zoom in twice ("Acercar" at the right end of the chart's toolbar), then scroll the chart
  # sideways so its start is out of view and the RPM axis has to stay by itself.
  xdotool mousemove --window "$window" 1509 566 click 1
  sleep 0.5
  xdotool click 1
  sleep 0.5
  xdotool mousemove --window "$window" 800 730
  for _ in $(seq 1 10); do
    xdotool click 7
    sleep 0.05
  done
  xdotool mousemove --window "$window" 5 950
  sleep 0.5
  grab=$(QT_QPA_PLATFORM=xcb "$probe" "$window" "$cursor_colour" "$folder/chart-zoom-4x.png" 2>/dev/null) || { stop; exit 1; }
  echo "zoomed $grab"
  # Cursor A, then B; the statistics table then grows the card, so scroll to the end again.
  xdotool mousemove --window "$window" 400 730 click 1
  sleep 0.3
  xdotool mousemove --window "$window" 1200 700 click 1
  sleep 0.5
  scroll_viewer_to_end
  xdotool mousemove --window "$window" 5 950
  sleep 0.5
  grab=$(QT_QPA_PLATFORM=xcb "$probe" "$window" "$cursor_colour" "$folder/chart-cursors-statistics.png" 2>/dev/null) || { stop; exit 1; }
  echo "cursors $grab"
  stop
  echo "ended"
}

chart_panels() {
  scroll_viewer_to_end
  # Cursor A and B by clicks in the lowest panel ("Enlace"): they are drawn through the chart
  # and every panel.
  xdotool mousemove --window "$window" 500 840 click 1
  sleep 0.3
  xdotool mousemove --window "$window" 1100 840 click 1
  sleep 0.5
  scroll_viewer_to_end
  xdotool mousemove --window "$window" 5 950
  sleep 0.5
  grab=$(QT_QPA_PLATFORM=xcb "$probe" "$window" "$cursor_colour" "$folder/chart-panels.png" 2>/dev/null) || { stop; exit 1; }
  echo "panels $grab"
  stop
  echo "ended"
}

open_from_library() {
  # "Archivo" is the first menu, just under the 52-high header bar; "Biblioteca de vuelos..."
  # is the entry before the separator and "Salir", counted from the bottom. A busy machine may
  # open the menu after the keys were sent: then the whole step is tried again. The window itself
  # may take seconds to appear on such a machine, and Escape would close it, so the wait before
  # trying again is long.
  library=""
  for _ in 1 2 3; do
    xdotool mousemove --window "$window" 30 68 click 1
    sleep 1
    xdotool key Up Up Return
    for _ in $(seq 1 75); do
      library=$(xdotool search --onlyvisible --name '^Biblioteca de vuelos' 2>/dev/null | head -n 1)
      [[ -n $library ]] && break 2
      sleep 0.2
    done
    xdotool key Escape
  done
  if [[ -z $library ]]; then
    echo "no library window appeared"
    stop
    exit 1
  fi
  echo "library shown"
  sleep 6  # the window indexes the folder in the background
  if [[ -n ${VORQ_LIBRARY_PNG:-} ]]; then
    QT_QPA_PLATFORM=xcb "$probe" "$library" "$colour" "$VORQ_LIBRARY_PNG" >/dev/null
  fi
  # The table has the focus and starts on a flight: Return opens it in the main window.
  xdotool windowfocus --sync "$library" 2>/dev/null
  xdotool key Return
  sleep 3
  count_colour
}

if ! wait_for_main_window; then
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
