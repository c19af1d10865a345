/*
 * Derives the connection bar's texts and flags from a plain ConnectionState, which of() snapshots
 * from a LiveSession. The text functions read nothing but the struct, and the bar compares
 * snapshots for equality, so anything that changes what is shown has to be a field of the struct.
 */
#include "ui/live/connection_status.h"

#include "dashboard/live_session.h"

namespace vorq {
namespace {

// Converts exactly the view's length of UTF-8 bytes, so views that are not null-terminated convert
// correctly.
QString text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

const QString kSeparator = QStringLiteral(" · ");

}  // namespace

ConnectionState ConnectionState::of(const LiveSession& session) {
  const std::optional<TelemetrySample>& latest = session.latestSample();
  // Without a sample the timer state falls back to safe, degraded to false and the fault to none,
  // so before any telemetry the identity line shows the safe state's label.
  return {
      .running = session.isSourceRunning(),
      .timerState = latest ? latest->state : TimerState::safe,
      .sourceKind = session.sourceKind(),
      .identity = session.identity(),
      .degraded = latest && latest->degraded,
      .faultReason = latest ? latest->faultReason : FaultReason::none,
      .sessionArmed = session.sessionArmed(),
      .sessionStarted = session.sessionStarted(),
  };
}

QString connectionStatusText(const ConnectionState& state) {
  // Checked in order and the first match wins: a stopped source hides everything else, and an
  // armed session outranks the identity checks, so an armed session reads as armed whatever the
  // identity.
  if (!state.running) return QStringLiteral("Sin datos");
  if (state.sessionArmed && state.sessionStarted) return QStringLiteral("Sesión de laboratorio activa");
  if (state.sessionArmed) return QStringLiteral("Sesión armada · esperando arranque");
  if (!state.identity) return QStringLiteral("Conectado · esperando identificación");
  if (state.identity->isV4()) return QStringLiteral("Timer V4 identificado · listo para iniciar");
  return QStringLiteral("Dispositivo no compatible");
}

QString identityLine(const ConnectionState& state) {
  if (!state.identity) return QStringLiteral("—") + kSeparator + text(label(state.timerState));
  QString line = text(state.identity->advertisedName) + QStringLiteral(" · FW ") +
                 text(state.identity->firmwareVersion) + kSeparator + text(label(state.timerState));
  if (state.degraded) line += QStringLiteral(" · DEGRADADO");
  if (state.faultReason != FaultReason::none) line += kSeparator + text(label(state.faultReason));
  return line;
}

bool offersSessionButton(const ConnectionState& state) {
  return state.running && state.identity && state.identity->isV4();
}

QString sourceButtonText(bool running, SourceKind kind) {
  if (running)
    return kind == SourceKind::simulator ? QStringLiteral("Detener simulador") : QStringLiteral("Desconectar");
  switch (kind) {
    case SourceKind::simulator: return QStringLiteral("Iniciar simulación");
    case SourceKind::wifi: return QStringLiteral("Escuchar Wi-Fi");
    case SourceKind::serial: return QStringLiteral("Conectar");
  }
  return {};
}

}  // namespace vorq
