#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "recovery/recovered_session.h"

namespace vorq::journal {

// The recovery journal is plain text, one JSON value a line, appended while a session
// records. Its first line names the format and version and holds what is fixed for the
// session; later lines are samples (arrays) or, whenever the timer announces them, the
// device identity and flight configuration (objects; the last of each counts). Its reader
// documents the rules for damage.
inline constexpr std::string_view kFormatName = "vorq-recovery-journal";
inline constexpr int kVersion = 1;

// Each appends one whole line, line feed included.
void appendHeader(std::string& out, UtcTime startedAtUtc, std::string_view sourceType,
                  const std::optional<std::string>& port);
void appendIdentity(std::string& out, const DeviceIdentity& identity);
void appendConfiguration(std::string& out, const FlightConfiguration& configuration);
void appendSample(std::string& out, const TelemetrySample& sample);

}  // namespace vorq::journal
