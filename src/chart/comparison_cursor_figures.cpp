/*
 * Builds the comparison chart's cursor read-out and range table. Both wrap each curve as shifted
 * columns and query its measured RPM channel, turning the cursors' milliseconds into the
 * microseconds the columns use.
 */
#include "chart/comparison_cursor_figures.h"

#include <cmath>

#include "container/channel_table.h"

namespace vorq {

namespace {

std::vector<analysis::ShiftedColumns> shiftedColumns(std::span<const ComparisonCurve> curves) {
  std::vector<analysis::ShiftedColumns> sessions;
  for (const ComparisonCurve& curve : curves) {
    // Takes the store's raw pointer, so the list is only used while `curves` still holds the
    // stores.
    sessions.push_back({.columns = curve.columns.get(), .shiftUs = curve.shiftUs});
  }
  return sessions;
}

QString rpmText(std::optional<double> rpm) {
  // llround rounds halves away from zero, so 1234.5 reads 1235 rpm.
  return rpm ? QString::number(std::llround(*rpm)) + QStringLiteral(" rpm") : QStringLiteral("—");
}

QString sessionValues(const analysis::ShiftedColumns& session, const ChartCursors& cursors) {
  const auto at = [&](std::int64_t timeMs) {
    return analysis::valueAtAlignedTime(session, channel_id::kMeasuredRpm, timeMs * 1000);
  };
  if (!cursors.a || !cursors.b) {
    // Reached with exactly one cursor, since the caller returns early when neither is set.
    return rpmText(at(cursors.a ? *cursors.a : *cursors.b));
  }
  const std::optional<double> atA = at(*cursors.a);
  const std::optional<double> atB = at(*cursors.b);
  QString text = rpmText(atA) + QStringLiteral(" → ") + rpmText(atB);
  if (atA && atB) {
    // The change is taken between the rounded values, so it matches the two numbers shown; a
    // change of zero reads "(0)" without a sign.
    const long long delta = std::llround(*atB) - std::llround(*atA);
    text += QStringLiteral(" (%1%2)").arg(delta > 0 ? QStringLiteral("+") : QString()).arg(delta);
  }
  return text;
}

}  // namespace

std::vector<CursorReadOutEntry> comparisonCursorReadOut(std::span<const ComparisonCurve> curves,
                                                        const ChartCursors& cursors) {
  if (cursors.empty() || curves.empty()) {
    return {};
  }
  std::vector<CursorReadOutEntry> entries = cursorTimeEntries(cursors);
  const std::vector<analysis::ShiftedColumns> sessions = shiftedColumns(curves);
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    entries.push_back({QString::number(i + 1), sessionValues(sessions[i], cursors), curves[i].color});
  }
  return entries;
}

std::optional<std::vector<analysis::ComparedRangeLine>> comparisonRangeTable(std::span<const ComparisonCurve> curves,
                                                                             const ChartCursors& cursors) {
  const auto range = cursors.range();
  if (!range || curves.empty()) {
    return std::nullopt;
  }
  const std::vector<analysis::ShiftedColumns> sessions = shiftedColumns(curves);
  // The end gets 999 µs more so the whole last millisecond counts: B at 12 ms reaches 12 999 µs.
  return analysis::comparedRangeTable(sessions, channel_id::kMeasuredRpm, range->first * 1000,
                                      range->second * 1000 + 999);
}

}  // namespace vorq
