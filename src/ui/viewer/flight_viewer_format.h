#pragma once

#include <QString>
#include <QTimeZone>
#include <optional>

#include "container/vorq_telemetry_file.h"
#include "dashboard/dashboard_choices.h"
#include "telemetry/utc_time.h"

// The texts the flight viewer shows for what a .vorq file holds, kept apart from the widgets so
// the rules can be checked without a window.

namespace vorq {

// A channel's final value as the viewer writes it: "—" when absent; an enumerated channel's
// value name (or the value itself when the channel does not name it); "Sí"/"No"; a real with
// two decimals; anything else as stored. The stored form decides, not the declared type: a
// whole number written without a decimal point in a float64 channel stays without decimals.
[[nodiscard]] QString formatChannelValue(const VorqValue& value, const VorqTelemetryChannel& channel);

// The unit a value card shows for a channel: dimensionless channels (unit "1") show none.
[[nodiscard]] QString channelUnitText(const VorqTelemetryChannel& channel);

// An instant as day/month/year hour:minute:second in `zone` (24-hour clock, two digits each
// but the year), or "Fecha no disponible" without one.
[[nodiscard]] QString formatDateTime(const std::optional<UtcTime>& time, const QTimeZone& zone);
// The same in the computer's local time.
[[nodiscard]] QString formatDateTime(const std::optional<UtcTime>& time);

// Whether the audience level shows the channel. Channels marked "basic" are for everyone and
// "development" only for developers; any other audience text, known or not, counts as advanced.
[[nodiscard]] bool channelVisibleForAudience(const VorqTelemetryChannel& channel, AudienceMode audience);

}  // namespace vorq
