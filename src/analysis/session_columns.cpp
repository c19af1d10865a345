/*
 * Finds the channel's cells once, so that each later read needs no lookup.
 */
#include "analysis/session_columns.h"

namespace vorq::analysis {
namespace {

// What a channel the session lacks reads on every row.
constexpr std::uint64_t kAbsentPayload = 0;
constexpr VorqValue::Kind kAbsentKind = VorqValue::Kind::absent;

}  // namespace

SessionColumn::SessionColumn(const VorqTelemetrySession& session, std::string_view channelId)
    : _cells{.payloads = &kAbsentPayload, .kinds = &kAbsentKind, .stride = 0} {
  const int channel = session.channelIndex(channelId);
  if (channel < 0) {
    return;
  }
  _description = &session.channels[static_cast<std::size_t>(channel)];
  // With no rows the cells stay absent, though the description is still set.
  if (!session.samples.empty()) {
    _cells = session.samples.channelCells(static_cast<std::size_t>(channel));
  }
}

}  // namespace vorq::analysis
