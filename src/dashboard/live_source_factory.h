#pragma once

#include "dashboard/telemetry_source_factory.h"

namespace vorq {

// The real transports: the simulator, a serial port through libserialport, and Wi-Fi over UDP.
class LiveSourceFactory final : public TelemetrySourceFactory {
 public:
  [[nodiscard]] std::unique_ptr<TelemetrySource> create(SourceKind kind, const QString& port) override;
  [[nodiscard]] QStringList availablePorts() override;
};

}  // namespace vorq
