#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include "dashboard/dashboard_choices.h"
#include "sources/telemetry_source.h"

namespace vorq {

// Makes the controller's sources. The program hands it the real transports; tests hand it
// fakes they can drive.
class TelemetrySourceFactory {
 public:
  virtual ~TelemetrySourceFactory() = default;

  // A new source of `kind`, not started. `port` is used by the serial kind only (it may be
  // empty when no port is selected).
  [[nodiscard]] virtual std::unique_ptr<TelemetrySource> create(SourceKind kind, const QString& port) = 0;
  // The serial port names of this machine, sorted, without duplicates; empty when they cannot
  // be listed.
  [[nodiscard]] virtual QStringList availablePorts() = 0;
};

}  // namespace vorq
