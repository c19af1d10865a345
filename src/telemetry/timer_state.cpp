/*
 * Two switch tables cover all ten TimerState values: label gives the on-screen text and valueName
 * gives the declared name. Both need a new case whenever the enum gains one.
 */
#include "telemetry/timer_state.h"

namespace vorq {

std::string_view label(TimerState state) {
  switch (state) {
    case TimerState::safe: return "SEGURO";
    case TimerState::delay: return "RETARDO";
    case TimerState::acceleration: return "ACELERACIÓN";
    case TimerState::openFlight: return "VUELO ABIERTO";
    case TimerState::finalWarning: return "AVISO FINAL";
    case TimerState::descent: return "BAJADA";
    case TimerState::quickStop: return "PARADA RÁPIDA";
    case TimerState::governor: return "GOVERNOR";
    case TimerState::degraded: return "DEGRADADO";
    case TimerState::fault: return "FALLO";
  }
  // Reached only for a value that matches no enumerator, such as an integer cast in from outside
  // the range.
  return "";
}

std::string_view valueName(TimerState state) {
  switch (state) {
    case TimerState::safe: return "safe";
    case TimerState::delay: return "delay";
    case TimerState::acceleration: return "acceleration";
    case TimerState::openFlight: return "openFlight";
    case TimerState::finalWarning: return "finalWarning";
    case TimerState::descent: return "descent";
    case TimerState::quickStop: return "quickStop";
    case TimerState::governor: return "governor";
    case TimerState::degraded: return "degraded";
    case TimerState::fault: return "fault";
  }
  return "";
}

}  // namespace vorq
