#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include <QColor>
#include <QString>

namespace vorq {

// The panels that can be stacked under the RPM chart, sharing its time axis. Their declaration
// order is the order they are stacked in and listed in the "Paneles" menu.
enum class ChartPanel { command, piTerms, error, link, optical };

inline constexpr std::array<ChartPanel, 5> kChartPanels{ChartPanel::command, ChartPanel::piTerms, ChartPanel::error,
                                                        ChartPanel::link, ChartPanel::optical};

// The panel's title, as the menu lists it.
QString chartPanelTitle(ChartPanel panel);
// The unit written on the panel's value scale.
QString chartPanelUnit(ChartPanel panel);
// A stable name for remembering the choice; never shown.
std::string_view chartPanelKey(ChartPanel panel);
std::optional<ChartPanel> chartPanelFromKey(std::string_view key);

// The session channels each curve of a panel is drawn from.
namespace panel_channel {
inline constexpr std::string_view kCommandDshot = "esc.command_dshot";
inline constexpr std::string_view kOutputDshot = "governor.output_dshot";
inline constexpr std::string_view kWorkingDshot = "governor.working_dshot";
inline constexpr std::string_view kProportional = "governor.proportional";
inline constexpr std::string_view kIntegral = "governor.integral";
inline constexpr std::string_view kCorrectionDshot = "governor.correction_dshot";
inline constexpr std::string_view kErrorRpm = "governor.error_rpm";
inline constexpr std::string_view kCrcErrors = "esc.telemetry_crc_errors";
inline constexpr std::string_view kNoResponse = "esc.telemetry_no_response";
inline constexpr std::string_view kOpticalRawRpm = "motor.optical_raw_rpm";
inline constexpr std::string_view kDshotLimit = "esc.dshot_limit";
}  // namespace panel_channel

// Whether a session whose channels `hasChannel` answers for can fill the panel: it needs at
// least one of the panel's curves ("Error" either the governor's error or both RPM channels
// it can be worked out from).
bool chartPanelAvailable(ChartPanel panel, const std::function<bool(std::string_view)>& hasChannel);

// A set of panels, as the user chose to show them.
class ChartPanelSet {
 public:
  ChartPanelSet() = default;
  ChartPanelSet(std::initializer_list<ChartPanel> panels);

  [[nodiscard]] bool contains(ChartPanel panel) const { return (_bits & _bit(panel)) != 0; }
  [[nodiscard]] ChartPanelSet with(ChartPanel panel, bool shown) const;
  [[nodiscard]] bool empty() const { return _bits == 0; }

  friend bool operator==(const ChartPanelSet&, const ChartPanelSet&) = default;

 private:
  static std::uint8_t _bit(ChartPanel panel) { return static_cast<std::uint8_t>(1U << static_cast<unsigned>(panel)); }
  std::uint8_t _bits = 0;
};

}  // namespace vorq
