#pragma once

#include <cstdint>
#include <vector>

#include <QColor>
#include <QString>

#include "chart/chart_cursors.h"
#include "chart/chart_sample_window.h"
#include "chart/rpm_curve.h"

namespace vorq {

// One item of the cursor read-out under the chart: "A 3.250 s", "Δt 4.650 s",
// "Δ RPM medidas +120 rpm".
struct CursorReadOutEntry {
  QString label;
  QString value;
  QColor color;

  friend bool operator==(const CursorReadOutEntry&, const CursorReadOutEntry&) = default;
};

// Whether a read-out that does not fit its label may go on over more than one line.
enum class CursorReadOutWrap { singleLine, betweenEntries };

// What the cursor read-out label shows: the entries on one line, each label in its colour with
// the value in bold; with no entries, the hint on how to set the cursors. `betweenEntries`
// lets a word-wrapping label break between two entries but never inside one.
QString cursorReadOutHtml(const std::vector<CursorReadOutEntry>& entries, CursorReadOutWrap wrap);

// A cursor's time: seconds with milliseconds, "3.250 s", so two close samples still differ.
QString formatCursorTime(std::int64_t milliseconds);

// The read-out's first entries, shared by every chart with cursors: the time of each cursor
// that is set and, with both set, Δt = B − A.
std::vector<CursorReadOutEntry> cursorTimeEntries(const ChartCursors& cursors);

// The read-out of the cursors over the samples of `window`: the time of each cursor that is
// set, and with both set Δt = B − A and, for every shown curve, the value at B less the value
// at A (signed, each at the visible sample nearest to its cursor). Empty without cursors or
// without visible samples.
std::vector<CursorReadOutEntry> cursorReadOut(const ChartSampleWindow& window, const ChartCursors& cursors,
                                              RpmCurveVisibility curves);

}  // namespace vorq
