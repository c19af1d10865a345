#!/usr/bin/env bash
# Runs inside an X display (xvfb-run gives one): a recording cut short by a crash comes back.
#   crash_recovery_session.sh PROGRAM OUTPUT
# 1. Starts the desktop program recording the simulator, waits until its recovery journal holds
#    samples, and kills it with SIGKILL, as a crash or a pulled power cord would.
# 2. Starts it again, answers the question about the recording left behind with Return
#    ("Recuperar" is the default answer), presses "Guardar sesión Vorq" in the header and saves
#    to OUTPUT through the file dialog, then quits from the menu.
# Prints one line per step; exits non-zero at the first step that fails. The test that runs it
# checks OUTPUT.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/main_window.sh"
program=$1
output=$2

XDG_CONFIG_HOME=$(mktemp -d)
VORQ_DATA_DIR=$(mktemp -d)
export XDG_CONFIG_HOME VORQ_DATA_DIR
trap 'rm -rf "$XDG_CONFIG_HOME" "$VORQ_DATA_DIR"' EXIT
journals="$VORQ_DATA_DIR/recovery"

fail() {
  echo "$1"
  kill -KILL "$pid" 2>/dev/null
  exit 1
}

journal_bytes() {
  cat "$journals"/*.journal 2>/dev/null | wc -c
}

# --- the recording that crashes ---
VORQ_AUTOSTART_SIMULATOR=1 "$program" &
pid=$!
wait_for_main_window || fail "no window appeared"
# The journal is flushed twice a second; a few seconds of simulated flight is a few kilobytes.
for _ in $(seq 1 100); do
  (($(journal_bytes) > 3000)) && break
  sleep 0.2
done
(($(journal_bytes) > 3000)) || fail "no journal grew in $journals"
kill -KILL "$pid"
wait "$pid" 2>/dev/null
echo "killed while recording, journal of $(journal_bytes) bytes"

# --- the next start ---
"$program" &
pid=$!
wait_for_main_window || fail "no window appeared after the crash"
question=$(wait_for_window_named '^Grabaciones sin guardar$') || fail "no question about the recording left behind"
xdotool windowfocus --sync "$question" key Return
for _ in $(seq 1 50); do
  xdotool search --onlyvisible --name '^Grabaciones sin guardar$' >/dev/null 2>&1 || break
  sleep 0.2
done
sleep 1  # the recovered recording is put in place after the question has gone
# The header's save button sits 214 px left of the window's right edge, in the middle of the
# 52-high header bar.
width=$(xwininfo -id "$window" | awk '/Width:/ { print $2 }')
xdotool mousemove --window "$window" $((width - 214)) 26 click 1
# The save dialog opens with a suggested name, selected, in its file name field.
dialog=$(wait_for_dialog) || fail "no save dialog"
xdotool windowfocus --sync "$dialog" key ctrl+a
xdotool type --delay 20 "$output"
xdotool key Return
for _ in $(seq 1 100); do
  [[ -s $output ]] && break
  sleep 0.2
done
[[ -s $output ]] || fail "nothing saved at $output"
sleep 1
echo "saved, journals left: $(find "$journals" -name '*.journal' | wc -l)"

# Saved: leaving asks nothing.
quit_from_menu
