/*
 * Reduces a decoded session to what a flight comparison keeps and finds its alignment anchors in
 * one scan of the "timer.state" channel from the first row. The first row in acceleration sets the
 * motor start, and the first row in open flight or governor sets the steady start. The scan stops
 * as soon as both anchors are found.
 */
#include "analysis/compared_session.h"

#include "analysis/session_columns.h"

namespace vorq {
namespace {

constexpr std::int64_t kAcceleration = 2;
constexpr std::int64_t kOpenFlight = 3;
constexpr std::int64_t kGovernor = 7;

}  // namespace

ComparedSession summariseForComparison(std::string fileName, const VorqTelemetrySession& session) {
  return summariseForComparison(std::move(fileName), session, analyseSession(session));
}

ComparedSession summariseForComparison(std::string fileName, const VorqTelemetrySession& session,
                                       FlightAnalysis analysis) {
  // recordingStartUs reads samples.front(), so the session must hold at least one sample.
  ComparedSession summary{.fileName = std::move(fileName),
                          .sessionId = session.id,
                          .configuration = session.configuration,
                          .analysis = std::move(analysis),
                          .recordingStartUs = session.samples.front().elapsed.count(),
                          .motorStartUs = std::nullopt,
                          .steadyStartUs = std::nullopt};
  const analysis::SessionColumn state(session, "timer.state");
  for (std::size_t row = 0; row < session.samples.size() && !(summary.motorStartUs && summary.steadyStartUs); ++row) {
    const std::optional<std::int64_t> value = state.whole(row);
    // Any value other than acceleration selects the steady anchor, but the next line sets it only
    // for open flight or governor; absent values and other states change nothing. For example,
    // rows in states 1, 2, 2, 3 set the motor start at the second row and the steady start at the
    // fourth.
    std::optional<std::int64_t>& anchor = value == kAcceleration ? summary.motorStartUs : summary.steadyStartUs;
    if (!anchor && (value == kAcceleration || value == kOpenFlight || value == kGovernor)) {
      anchor = session.samples.elapsed(row).count();
    }
  }
  return summary;
}

}  // namespace vorq
