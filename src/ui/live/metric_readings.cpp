/*
 * Holds the fixed table of the twelve metric cards and the functions that turn a sample, a
 * configuration and governor telemetry into the cards' texts, the target card's explanation and
 * the chart's footer. None of it keeps state: each call reads only the optional records it is
 * given. Every number is written with QString::number, whatever the locale.
 */
#include "ui/live/metric_readings.h"

#include "ui/widgets/duration_format.h"

namespace vorq {
namespace {

QString integer(std::int64_t value) {
  return QString::number(value);
}

// Fixed decimals with a decimal point, whatever the user's locale.
QString real(double value, int decimals) {
  // For example, real(97.456, 1) gives "97.5".
  return QString::number(value, 'f', decimals);
}

}  // namespace

// MetricGrid sizes its arrays by this table and indexes them by each entry's metric value, which
// stays in range because the enum has exactly twelve values.
const std::array<MetricSpec, 12> kMetricSpecs{{
    {Metric::measuredRpm, "metric-measured-rpm", "RPM medidas", "rpm", AudienceMode::basic},
    {Metric::opticalRpm, "metric-optical-rpm", "RPM ópticas", "rpm", AudienceMode::basic},
    {Metric::targetRpm, "metric-target-rpm", "RPM objetivo", "rpm", AudienceMode::basic},
    {Metric::commandDshot, "metric-command-dshot", "Mando DShot", "/ 1800", AudienceMode::advanced},
    {Metric::validFrames, "metric-valid-frames", "Tramas válidas", "%", AudienceMode::advanced},
    {Metric::governorState, "metric-governor-state", "Governor PI", "50 Hz", AudienceMode::basic},
    {Metric::governorError, "metric-governor-error", "Error governor", "rpm", AudienceMode::advanced},
    {Metric::governorCorrection, "metric-governor-correction", "Corrección PI", "DShot", AudienceMode::advanced},
    {Metric::workingPoint, "metric-working-point", "Punto de trabajo", "DShot", AudienceMode::advanced},
    {Metric::proportionalTerm, "metric-proportional-term", "Término proporcional", "DShot", AudienceMode::development},
    {Metric::integralTerm, "metric-integral-term", "Término integral", "DShot", AudienceMode::development},
    {Metric::governorOutput, "metric-governor-output", "Salida PI final", "DShot", AudienceMode::development},
}};

bool isShownFor(const MetricSpec& definition, AudienceMode audience) {
  // Audiences compare by their underlying enum values: a card shows for its own audience and for
  // every audience whose value is higher.
  return static_cast<int>(audience) >= static_cast<int>(definition.audience);
}

QString metricValue(Metric metric, const MetricSources& sources) {
  // Missing records become default-constructed copies, so the cases below can read fields without
  // checking each optional.
  const TelemetrySample latest = sources.latest.value_or(TelemetrySample{});
  const GovernorTelemetry governor = sources.governor.value_or(GovernorTelemetry{});
  switch (metric) {
    case Metric::measuredRpm: return integer(latest.measuredRpm);
    case Metric::opticalRpm: return integer(latest.opticalFilteredRpm);
    case Metric::targetRpm:
      // The programmed target wins over what the last sample reported.
      return integer(sources.configuration ? sources.configuration->motorTargetRpm : latest.targetRpm);
    case Metric::commandDshot: return integer(latest.commandDshot);
    case Metric::validFrames: return frameQualityText(sources.latest);
    case Metric::governorState:
      // Reads the optional itself: no governor record reads as INACTIVO.
      return sources.governor && sources.governor->active ? QStringLiteral("ACTIVO") : QStringLiteral("INACTIVO");
    case Metric::governorError: return integer(governor.errorRpm);
    case Metric::governorCorrection: return real(governor.correctionDshot, 1);
    case Metric::workingPoint: return integer(governor.workingDshot);
    // These three are the governor values merged into the sample itself.
    case Metric::proportionalTerm: return real(latest.governorProportional, 2);
    case Metric::integralTerm: return real(latest.governorIntegral, 2);
    case Metric::governorOutput: return integer(latest.governorOutputDshot);
  }
  // Reached only for a value outside the enumerators, such as a cast integer; it gives an empty
  // text.
  return {};
}

QString targetRpmOrigins(const MetricSources& sources) {
  // For example, a configuration target of 12000 and a latest sample at 11800 give the card's line
  // with 12000 rpm and the curve's line with 11800 rpm. Without a configuration, the card's line
  // repeats the sample's target.
  const QString sampleTarget =
      sources.latest ? QStringLiteral("consigna de la muestra (%1 rpm)").arg(integer(sources.latest->targetRpm))
                     : QStringLiteral("consigna de cada muestra");
  const QString card = sources.configuration
                           ? QStringLiteral("objetivo de la configuración del timer (%1 rpm)")
                                 .arg(integer(sources.configuration->motorTargetRpm))
                           : QStringLiteral("%1, mientras no llegue la configuración del timer").arg(sampleTarget);
  return QStringLiteral("Tarjeta: %1.\nCurva «RPM objetivo» de la gráfica: %2.").arg(card, sampleTarget);
}

QString frameQualityText(const std::optional<TelemetrySample>& latest) {
  if (!latest) return QStringLiteral("0,0");
  // The three counters make the total. For example, 195 valid, 3 CRC errors and 2 without response
  // give 195 × 100 / 200 = 97.5, written as "97.5".
  const std::int64_t total = latest->telemetryValidFrames + latest->telemetryCrcErrors + latest->telemetryNoResponse;
  const double percent =
      total == 0 ? 0.0 : static_cast<double>(latest->telemetryValidFrames) * 100.0 / static_cast<double>(total);
  return real(percent, 1);
}

QString chartFooterText(AudienceMode audience, const std::optional<TelemetrySample>& latest) {
  QString time = QStringLiteral("Tiempo: ") + formatDuration(latest ? std::optional(latest->elapsed) : std::nullopt);
  // The basic audience gets only the time; the other audiences get the two counters first, each 0
  // before any sample, joined by the separator.
  if (audience == AudienceMode::basic) return time;
  const QString separator = QStringLiteral("   ·   ");
  return QStringLiteral("CRC: ") + integer(latest ? latest->telemetryCrcErrors : 0) + separator +
         QStringLiteral("Pérdidas: ") + integer(latest ? latest->telemetryNoResponse : 0) + separator + time;
}

}  // namespace vorq
