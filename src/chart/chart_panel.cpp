/*
 * Maps each ChartPanel to its shown title, its scale unit and a stable key, and decides from a
 * channel lookup whether a session can fill a panel. ChartPanelSet keeps the chosen panels as one
 * bit per enumerator in a single byte.
 */
#include "chart/chart_panel.h"

#include "container/channel_table.h"

namespace vorq {

QString chartPanelTitle(ChartPanel panel) {
  switch (panel) {
    case ChartPanel::command: return QStringLiteral("Mando y salida");
    case ChartPanel::piTerms: return QStringLiteral("Términos PI");
    case ChartPanel::error: return QStringLiteral("Error");
    case ChartPanel::link: return QStringLiteral("Enlace");
    case ChartPanel::optical: return QStringLiteral("Óptico");
  }
  // This is reached only for a value outside the enumeration, because every listed panel returns
  // from the switch; the same holds for the fallbacks below.
  return {};
}

QString chartPanelUnit(ChartPanel panel) {
  switch (panel) {
    case ChartPanel::command:
    case ChartPanel::piTerms: return QStringLiteral("DShot");
    case ChartPanel::error:
    case ChartPanel::optical: return QStringLiteral("rpm");
    case ChartPanel::link: return QStringLiteral("/s");
  }
  return {};
}

// chartPanelFromKey compares against these keys, so renaming one means a stored choice no longer
// maps back to its panel.
std::string_view chartPanelKey(ChartPanel panel) {
  switch (panel) {
    case ChartPanel::command: return "command";
    case ChartPanel::piTerms: return "pi_terms";
    case ChartPanel::error: return "error";
    case ChartPanel::link: return "link";
    case ChartPanel::optical: return "optical";
  }
  return {};
}

// A linear search over kChartPanels; an unknown or empty key yields nullopt.
std::optional<ChartPanel> chartPanelFromKey(std::string_view key) {
  for (const ChartPanel panel : kChartPanels) {
    if (chartPanelKey(panel) == key) {
      return panel;
    }
  }
  return std::nullopt;
}

// Each panel needs at least one of its curves' channels. Error accepts measured and target RPM
// only as a pair, because its fallback curve is their difference.
bool chartPanelAvailable(ChartPanel panel, const std::function<bool(std::string_view)>& hasChannel) {
  using namespace panel_channel;
  switch (panel) {
    case ChartPanel::command: return hasChannel(kCommandDshot) || hasChannel(kOutputDshot) || hasChannel(kWorkingDshot);
    case ChartPanel::piTerms: return hasChannel(kProportional) || hasChannel(kIntegral) || hasChannel(kCorrectionDshot);
    case ChartPanel::error:
      return hasChannel(kErrorRpm) || (hasChannel(channel_id::kMeasuredRpm) && hasChannel(channel_id::kTargetRpm));
    case ChartPanel::link: return hasChannel(kCrcErrors) || hasChannel(kNoResponse);
    case ChartPanel::optical: return hasChannel(kOpticalRawRpm) || hasChannel(channel_id::kOpticalFilteredRpm);
  }
  return false;
}

// A panel listed twice just sets the same bit again.
ChartPanelSet::ChartPanelSet(std::initializer_list<ChartPanel> panels) {
  for (const ChartPanel panel : panels) {
    _bits |= _bit(panel);
  }
}

// Returns a copy, so the original set is unchanged. Showing an already shown panel, or hiding a
// hidden one, gives an equal set; the five panels use bits 0 to 4.
ChartPanelSet ChartPanelSet::with(ChartPanel panel, bool shown) const {
  ChartPanelSet set = *this;
  // The complemented bit is cast back to a byte because ~ promotes its operand to int.
  set._bits = shown ? (set._bits | _bit(panel)) : (set._bits & static_cast<std::uint8_t>(~_bit(panel)));
  return set;
}

}  // namespace vorq
