/*
 * Builds the curves of one stacked panel, either from a recorded session's column store or from
 * the live window of telemetry samples. Both paths take the panel's curve definitions and turn
 * each channel into a shared series. When the governor left nothing recorded, both replace the
 * Error curve with measured minus target RPM. Both turn the link counters into per-second rates
 * and attach the DShot limit to the command panel when one is configured.
 */
#include "chart/chart_panel_content.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "container/channel_table.h"

namespace vorq {

namespace {

using namespace panel_channel;

// One curve of a panel: the channel it reads and how the panel labels and colours it.
struct CurveDefinition {
  // The channel that is read; it is also stored on curves drawn as recorded.
  std::string_view channel;
  const char* label;
  // The colour in ARGB form, read with QColor::fromRgba.
  QRgb color;
};

constexpr std::array<CurveDefinition, 3> kCommandCurves{{
    {kCommandDshot, "Mando", 0xFF40C4FF},
    {kOutputDshot, "Salida del governor", 0xFFFF6E40},
    {kWorkingDshot, "Punto de trabajo", 0xFFB388FF},
}};
constexpr std::array<CurveDefinition, 3> kPiCurves{{
    {kProportional, "Componente P", 0xFFFFD740},
    {kIntegral, "Componente I", 0xFF64FFDA},
    {kCorrectionDshot, "Corrección DShot", 0xFFFF80AB},
}};
// Used when the governor's own error channel is present and holds data.
constexpr CurveDefinition kErrorCurve{kErrorRpm, "Error de RPM", 0xFFFF5252};
// Its channel is the measured RPM, but every use passes recorded=false, so the curve built from it
// names no channel.
constexpr CurveDefinition kDifferenceCurve{channel_id::kMeasuredRpm, "RPM medidas − objetivo", 0xFFFF5252};
constexpr std::array<CurveDefinition, 2> kLinkCurves{{
    {kCrcErrors, "Errores CRC", 0xFFFF5252},
    {kNoResponse, "Sin respuesta", 0xFFFFD740},
}};
constexpr std::array<CurveDefinition, 2> kOpticalCurves{{
    {kOpticalRawRpm, "RPM ópticas brutas", 0xFFCCFF90},
    {channel_id::kOpticalFilteredRpm, "RPM ópticas", 0xFF69F0AE},
}};
// The channels whose being all zero marks a session flown without the governor.
constexpr std::array<std::string_view, 5> kGovernorChannels{kErrorRpm, kCorrectionDshot, kProportional, kIntegral,
                                                            kOutputDshot};

// Error lists only the governor's error here; the difference fallback is chosen by the callers.
std::span<const CurveDefinition> curvesOf(ChartPanel panel) {
  switch (panel) {
    case ChartPanel::command: return kCommandCurves;
    case ChartPanel::piTerms: return kPiCurves;
    case ChartPanel::error: return {&kErrorCurve, 1};
    case ChartPanel::link: return kLinkCurves;
    case ChartPanel::optical: return kOpticalCurves;
  }
  return {};
}

// recorded=false leaves the curve's channel empty, for curves computed from other channels.
ChartPanelCurve curve(const CurveDefinition& definition, std::shared_ptr<const ChartPanelSeries> series,
                      bool recorded = true) {
  return {QString::fromUtf8(definition.label), QColor::fromRgba(definition.color), std::move(series),
          recorded ? definition.channel : std::string_view()};
}

// Only the command panel takes a limit, and only a positive one; a zero, negative or missing limit
// leaves the panel without one.
void addLimit(ChartPanelContent& content, std::optional<double> limit) {
  if (content.panel == ChartPanel::command && limit && *limit > 0.0) {
    content.limit = limit;
    content.limitLabel = QStringLiteral("Límite DShot");
  }
}

// Takes the first member under the limit key that holds a number, skipping non-numeric values
// under that key; returns nullopt when there is none.
std::optional<double> savedDshotLimit(const JsonObject& configuration) {
  for (const JsonMember& member : configuration) {
    if (member.key == kDshotLimit && member.value.isNumber()) {
      return member.value.number();
    }
  }
  return std::nullopt;
}

// Reads one channel of live samples as numbers. The channel is looked up once, not for every
// sample: the live chart works its panels out afresh from each new window of samples.
class ChannelReader {
 public:
  // A channel that findChannel does not know leaves _definition null, and the reader then returns
  // NaN for every sample.
  explicit ChannelReader(std::string_view channel) : _definition(findChannel(channel)) {}

  double operator()(const TelemetrySample& sample) const {
    if (_definition == nullptr) {
      // NaN points never reach the drawing: the painter's value range and curve reduction both
      // test isfinite.
      return std::nan("");
    }
    // Whatever numeric type the variant holds is widened to double.
    return std::visit([](auto value) { return static_cast<double>(value); }, _definition->value(sample));
  }

 private:
  const ChannelDefinition* _definition;
};

std::int64_t sampleTimeMs(const TelemetrySample& sample) {
  // Elapsed time truncated to whole milliseconds, the unit of the chart's time axis.
  return std::chrono::duration_cast<std::chrono::milliseconds>(sample.elapsed).count();
}

}  // namespace

// A governor channel counts as recorded when it has statistics over all rows and its minimum or
// maximum differs from zero; a channel without statistics is passed over.
bool governorRecorded(const analysis::SessionColumnStore& store) {
  for (const std::string_view channel : kGovernorChannels) {
    const std::optional<analysis::RangeStatistics> figures = store.statistics(channel, store.allRows());
    if (figures && (figures->min != 0.0 || figures->max != 0.0)) {
      return true;
    }
  }
  return false;
}

// The same test over live samples, stopping at the first governor value that is not zero.
bool governorRecorded(std::span<const TelemetrySample> samples) {
  for (const std::string_view channel : kGovernorChannels) {
    const ChannelReader read(channel);
    if (std::any_of(samples.begin(), samples.end(),
                    [&read](const TelemetrySample& sample) { return read(sample) != 0.0; })) {
      return true;
    }
  }
  return false;
}

std::optional<ChartPanelContent> chartPanelContent(ChartPanel panel,
                                                   const std::shared_ptr<const analysis::SessionColumnStore>& store,
                                                   const JsonObject& configuration) {
  // A channel counts as present when the store has a column with that id.
  const auto hasChannel = [&store](std::string_view id) { return store->column(id) != nullptr; };
  if (!chartPanelAvailable(panel, hasChannel)) {
    return std::nullopt;
  }
  ChartPanelContent content;
  content.panel = panel;
  // The difference replaces the error curve when the error channel is missing or the governor
  // recorded nothing, but only if both RPM channels exist. Otherwise an error channel left at zero
  // is still drawn as stored.
  if (panel == ChartPanel::error && (!hasChannel(kErrorRpm) || !governorRecorded(*store)) &&
      hasChannel(channel_id::kMeasuredRpm) && hasChannel(channel_id::kTargetRpm)) {
    // The series is built with the measured column first and the target second, matching the
    // "medidas − objetivo" label.
    content.curves.push_back(curve(
        kDifferenceCurve,
        storedColumnSeries(store, *store->column(channel_id::kMeasuredRpm), store->column(channel_id::kTargetRpm)),
        false));
    // This early return skips addLimit, which would attach nothing to the Error panel in any case.
    return content;
  }
  for (const CurveDefinition& definition : curvesOf(panel)) {
    const analysis::StoredColumn* column = store->column(definition.channel);
    if (column == nullptr) {
      continue;
    }
    // Link counters become per-second counts held through each second, keyed by row times in
    // milliseconds (elapsed microseconds divided by 1000).
    if (panel == ChartPanel::link) {
      const std::span<const std::int64_t> elapsedUs = store->elapsedUs();
      content.curves.push_back(
          curve(definition,
                pointSeries(heldThroughEachSecond(countsPerSecond(
                    store->rowCount(), [elapsedUs](std::size_t row) { return elapsedUs[row] / 1000; },
                    [column](std::size_t row) { return column->at(row); }))),
                false));
    } else {
      content.curves.push_back(curve(definition, storedColumnSeries(store, *column)));
    }
  }
  addLimit(content, savedDshotLimit(configuration));
  return content;
}

// Unlike the recorded path, this always returns content, even with curves for channels the samples
// do not carry; those read as NaN throughout.
ChartPanelContent chartPanelContent(ChartPanel panel, std::span<const TelemetrySample> samples,
                                    const std::optional<FlightConfiguration>& configuration) {
  ChartPanelContent content;
  content.panel = panel;
  const auto timeMs = [samples](std::size_t row) { return sampleTimeMs(samples[row]); };
  // Produces one point per sample, reading one channel and optionally subtracting a second. minus
  // is empty for plain curves, and the empty check skips reading it.
  const auto pointsOf = [&](std::string_view channel, std::string_view minus = {}) {
    const ChannelReader read(channel);
    const ChannelReader readMinus(minus);
    std::vector<ChartPanelPoint> points;
    points.reserve(samples.size());
    for (const TelemetrySample& sample : samples) {
      const double value = read(sample) - (minus.empty() ? 0.0 : readMinus(sample));
      points.push_back({sampleTimeMs(sample), value});
    }
    return points;
  };
  // Here the fallback rests only on the governor test, without checking which channels exist.
  if (panel == ChartPanel::error && !governorRecorded(samples)) {
    content.curves.push_back(
        curve(kDifferenceCurve, pointSeries(pointsOf(channel_id::kMeasuredRpm, channel_id::kTargetRpm)), false));
    return content;
  }
  for (const CurveDefinition& definition : curvesOf(panel)) {
    if (panel == ChartPanel::link) {
      const ChannelReader read(definition.channel);
      content.curves.push_back(curve(definition,
                                     pointSeries(heldThroughEachSecond(countsPerSecond(
                                         samples.size(), timeMs, [&](std::size_t row) { return read(samples[row]); }))),
                                     false));
    } else {
      content.curves.push_back(curve(definition, pointSeries(pointsOf(definition.channel))));
    }
  }
  if (configuration) {
    // The live configuration's limit goes through the same check as the saved one: command panel
    // only, and only when positive.
    addLimit(content, static_cast<double>(configuration->escDshotLimit));
  }
  return content;
}

}  // namespace vorq
