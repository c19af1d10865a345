#pragma once

#include <QString>
#include <optional>

#include "dashboard/dashboard_choices.h"
#include "telemetry/device_identity.h"
#include "telemetry/fault_reason.h"
#include "telemetry/timer_state.h"

// What the connection bar says, worked out from the live session's state alone so the rules can
// be read (and tested) apart from the widgets that show them.

namespace vorq {

class LiveSession;

struct ConnectionState {
  bool running = false;
  // The latest sample's state, or safe when there is none.
  TimerState timerState = TimerState::safe;
  SourceKind sourceKind = SourceKind::simulator;
  std::optional<DeviceIdentity> identity{};
  bool degraded = false;
  FaultReason faultReason = FaultReason::none;
  bool sessionArmed = false;
  bool sessionStarted = false;

  [[nodiscard]] static ConnectionState of(const LiveSession& session);
  friend bool operator==(const ConnectionState&, const ConnectionState&) = default;
};

// "Sin datos", "Sesión de laboratorio activa", ... : the first rule that applies.
[[nodiscard]] QString connectionStatusText(const ConnectionState& state);
// Name, firmware, timer state, and the degraded flag and fault when there are any.
[[nodiscard]] QString identityLine(const ConnectionState& state);
// A session can be armed or stopped only with a running source and a V4 timer.
[[nodiscard]] bool offersSessionButton(const ConnectionState& state);
// "Iniciar simulación", "Escuchar Wi-Fi", "Conectar", "Detener simulador" or "Desconectar".
[[nodiscard]] QString sourceButtonText(bool running, SourceKind kind);

}  // namespace vorq
