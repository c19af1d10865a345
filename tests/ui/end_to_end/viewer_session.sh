#!/usr/bin/env bash
# Runs inside an X display (xvfb-run gives one): starts the desktop program with the given
# arguments (a .vorq file, or none), waits for its window, checks that it stays up, counts the
# window's pixels of one colour with the probe, then ends the program.
#   viewer_session.sh PROGRAM PROBE RRGGBB [ARGUMENTS...]
# Prints one line per step; exits non-zero at the first step that fails.
set -u
program=$1
probe=$2
colour=$3
shift 3

"$program" "$@" &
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

sleep 3  # the file is read and the viewer drawn meanwhile
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid"
  echo "the program ended by itself with status $?"
  exit 1
fi
echo "still running"

QT_QPA_PLATFORM=xcb "$probe" "$window" "$colour" ${VORQ_PROBE_PNG:+"$VORQ_PROBE_PNG"} || { stop; exit 1; }
stop
echo "ended"
