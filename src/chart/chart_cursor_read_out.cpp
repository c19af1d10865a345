/*
 * Builds the text shown under a chart that reports the measuring cursors. cursorTimeEntries turns
 * whichever cursors are set into time entries. cursorReadOut adds the per-curve RPM differences,
 * taken at the visible samples nearest A and B. cursorReadOutHtml joins the resulting entries into
 * one HTML string, or returns the usage hint when there are none. formatCursorTime is the one
 * formatter behind every time shown.
 */
#include "chart/chart_cursor_read_out.h"

#include <QStringList>

#include "chart/rpm_chart_read_out.h"

namespace vorq {

namespace {

// Every time entry (A, B and Δt) uses this colour; the RPM differences take their curve's colour
// instead.
const QColor kCursorTextColor(Qt::white);

const QString kCursorHint = QStringLiteral(
    "Clic: cursor A · Mayús+clic o segundo clic: cursor B · "
    "arrastrar bajo la gráfica: intervalo · Esc: borrar");

// Only a positive delta gets a written '+'. QString::number already writes the '-' of a negative
// one, and zero stays bare: 120 gives "+120 rpm", -35 gives "-35 rpm", 0 gives "0 rpm".
QString signedRpm(std::int64_t delta) {
  return (delta > 0 ? QStringLiteral("+") : QString()) + QString::number(delta) + QStringLiteral(" rpm");
}

}  // namespace

// Splits the magnitude into whole seconds and a three-digit, zero-padded millisecond part, then
// puts the sign back in front: 3250 gives "3.250 s", -45 gives "-0.045 s".
QString formatCursorTime(std::int64_t milliseconds) {
  const bool negative = milliseconds < 0;
  // The negation is done in unsigned arithmetic, so the most negative int64 does not overflow as
  // it would if negated as a signed value.
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(milliseconds) : static_cast<std::uint64_t>(milliseconds);
  return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / 1000) + QLatin1Char('.') +
         QStringLiteral("%1").arg(magnitude % 1000, 3, 10, QLatin1Char('0')) + QStringLiteral(" s");
}

// Any empty entry list, whatever its cause, shows the hint instead of an empty label.
QString cursorReadOutHtml(const std::vector<CursorReadOutEntry>& entries, CursorReadOutWrap wrap) {
  if (entries.empty()) {
    return kCursorHint;
  }
  QStringList parts;
  for (const CursorReadOutEntry& entry : entries) {
    // Label and value are HTML-escaped so that a '<' or '&' in them cannot break the markup; the
    // colour is written as QColor::name's #rrggbb form.
    parts << QStringLiteral("<span style=\"color:%1\">%2&nbsp;<b>%3</b></span>")
                 .arg(entry.color.name(), entry.label.toHtmlEscaped(), entry.value.toHtmlEscaped());
  }
  // The gap is non-breaking; a wrapping label gets one ordinary space after it to break at.
  const QString gap = QStringLiteral("&nbsp;&nbsp;&nbsp;");
  return parts.join(wrap == CursorReadOutWrap::betweenEntries ? gap + QLatin1Char(' ') : gap);
}

std::vector<CursorReadOutEntry> cursorTimeEntries(const ChartCursors& cursors) {
  std::vector<CursorReadOutEntry> entries;
  if (cursors.a) {
    entries.push_back({QStringLiteral("A"), formatCursorTime(*cursors.a), kCursorTextColor});
  }
  if (cursors.b) {
    entries.push_back({QStringLiteral("B"), formatCursorTime(*cursors.b), kCursorTextColor});
  }
  if (cursors.a && cursors.b) {
    // Δt is B minus A, so it is negative when B lies before A.
    entries.push_back({QStringLiteral("Δt"), formatCursorTime(*cursors.b - *cursors.a), kCursorTextColor});
  }
  return entries;
}

std::vector<CursorReadOutEntry> cursorReadOut(const ChartSampleWindow& window, const ChartCursors& cursors,
                                              RpmCurveVisibility curves) {
  // When no sample is visible, nothing is reported, not even the cursor times.
  if (cursors.empty() || window.visibleCount() == 0) {
    return {};
  }
  std::vector<CursorReadOutEntry> entries = cursorTimeEntries(cursors);
  // With only one cursor set, the read-out holds just that cursor's time.
  if (!cursors.a || !cursors.b) {
    return entries;
  }
  // Each cursor is matched to its nearest visible sample, so the differences are between two
  // actual sample values rather than interpolated ones.
  const RpmChartPoint& atA = window.visible(nearestVisibleSample(window, *cursors.a));
  const RpmChartPoint& atB = window.visible(nearestVisibleSample(window, *cursors.b));
  // The differences follow the order of kRpmCurves, and hidden curves are skipped.
  for (const RpmCurve curve : kRpmCurves) {
    if (curves.shows(curve)) {
      entries.push_back({QStringLiteral("Δ ") + rpmCurveLegendLabel(curve),
                         signedRpm(rpmCurveValue(atB, curve) - rpmCurveValue(atA, curve)), rpmCurveColor(curve)});
    }
  }
  return entries;
}

}  // namespace vorq
