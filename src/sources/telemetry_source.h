#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>

#include "telemetry/device_identity.h"
#include "telemetry/flight_configuration.h"
#include "telemetry/governor_telemetry.h"
#include "telemetry/optical_telemetry.h"
#include "telemetry/telemetry_packet.h"
#include "telemetry/telemetry_sample.h"

Q_DECLARE_METATYPE(vorq::TelemetrySample)
Q_DECLARE_METATYPE(vorq::DeviceIdentity)
Q_DECLARE_METATYPE(vorq::FlightConfiguration)
Q_DECLARE_METATYPE(vorq::GovernorTelemetry)
Q_DECLARE_METATYPE(vorq::OpticalTelemetry)

namespace vorq {

// A source that cannot begin producing (a serial port that will not open) fails start() with
// this; the message is already the user's Spanish text.
class SourceStartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A transport (or the simulator) turned into five record streams. The streams are the five
// signals; `samplesError` is the error event of the samples stream.
//
// Listeners connect with Qt::QueuedConnection: emitting only queues the event, and the single
// event loop delivers every event of a source in emission order across all five streams.
// Disconnecting cancels a subscription. After dispose() nothing is ever emitted again.
class TelemetrySource : public QObject {
  Q_OBJECT

 public:
  explicit TelemetrySource(QObject* parent = nullptr);
  ~TelemetrySource() override;

  // True from a successful start() until stop(); each implementation says exactly when.
  [[nodiscard]] virtual bool isRunning() const = 0;
  // Begins producing. A second start while running does nothing. May throw SourceStartError.
  virtual void start() = 0;
  // Stops producing and returns at once; harmless when not running.
  virtual void stop() = 0;
  // stop(), then closes the streams for good. The source is not used again.
  void dispose();

  [[nodiscard]] bool isDisposed() const { return _disposed; }

 signals:
  void samples(const vorq::TelemetrySample& sample);
  void samplesError(const QString& message);
  void identities(const vorq::DeviceIdentity& identity);
  void configurations(const vorq::FlightConfiguration& configuration);
  void governors(const vorq::GovernorTelemetry& governor);
  void opticals(const vorq::OpticalTelemetry& optical);

 protected:
  // Implementations emit through these, which drop everything once the streams are closed.
  void publishSample(const TelemetrySample& sample);
  void publishError(const QString& message);
  void publishIdentity(const DeviceIdentity& identity);
  void publishConfiguration(const FlightConfiguration& configuration);
  void publishGovernor(const GovernorTelemetry& governor);
  void publishOptical(const OpticalTelemetry& optical);
  // A decoded link packet goes out on the stream of the record it holds.
  void publishPacket(const TelemetryPacket& packet);

 private:
  bool _disposed = false;
};

}  // namespace vorq
