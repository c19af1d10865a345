/*
 * Builds a reduced column store for one session that holds only the RPM channels a comparison
 * draws. It copies the session's identity and timing, then each sample row's values for those
 * channels alone, and passes the copy to the store's constructor.
 */
#include "analysis/comparison_columns.h"

#include <array>
#include <string_view>
#include <vector>

namespace vorq {
namespace {

constexpr std::array<std::string_view, 3> kComparedChannels{"motor.target_rpm", "motor.measured_rpm",
                                                            "motor.optical_filtered_rpm"};

}  // namespace

std::shared_ptr<const analysis::SessionColumnStore> comparisonColumns(const VorqTelemetrySession& session) {
  // A session of just those channels, from which the store is built; it lives only as long as
  // this call.
  VorqTelemetrySession kept;
  kept.id = session.id;
  kept.startedAtUtc = session.startedAtUtc;
  kept.duration = session.duration;
  std::vector<std::size_t> positions;
  for (const std::string_view id : kComparedChannels) {
    const int position = session.channelIndex(id);
    // A negative index means the session lacks the channel, which is then skipped, so the store
    // may hold fewer than three channels or none at all.
    if (position >= 0) {
      positions.push_back(static_cast<std::size_t>(position));
      kept.channels.push_back(session.channels[static_cast<std::size_t>(position)]);
    }
  }
  // positions and kept.channels grow together, so the table's column i holds the channel at
  // kept.channels[i].
  kept.samples = VorqSampleTable(positions.size());
  kept.samples.reserve(session.samples.size());
  std::vector<VorqValue> values(positions.size());
  for (std::size_t row = 0; row < session.samples.size(); ++row) {
    for (std::size_t i = 0; i < positions.size(); ++i) {
      values[i] = session.samples.value(row, positions[i]);
    }
    // Elapsed time and sequence are copied for every row, even when no channel was found, so the
    // store's times match the full session row for row.
    kept.samples.append(session.samples.elapsed(row).count(), session.samples.sequence(row), values.data());
  }
  return std::make_shared<const analysis::SessionColumnStore>(kept);
}

}  // namespace vorq
