#include "analysis/session_columns.h"

namespace vorq::analysis {

SessionColumn::SessionColumn(const VorqTelemetrySession& session, std::string_view channelId)
    : _samples(&session.samples), _channel(session.channelIndex(channelId)) {
  if (_channel >= 0) {
    _description = &session.channels[static_cast<std::size_t>(_channel)];
  }
}

}  // namespace vorq::analysis
