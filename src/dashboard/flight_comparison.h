#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/compared_session.h"
#include "analysis/comparison_alignment.h"
#include "analysis/session_column_store.h"
#include "container/vorq_telemetry_file.h"
#include "dashboard/dashboard_host.h"
#include "dashboard/opened_flight.h"

namespace vorq {

// A session to compare, named by the file it lives in and its id.
struct SessionReference {
  QString path;
  // Absent: every session of the file.
  std::optional<std::string> sessionId;
};

// One session in a comparison: its summary and its RPM columns, never its decoded rows.
struct ComparedFlight {
  ComparedSession summary;
  std::shared_ptr<const analysis::SessionColumnStore> columns;
  // Which of the six colours the session wears: kept while it is compared, so removing another
  // session never repaints its curve.
  std::size_t colourSlot = 0;
};

// The sessions the flight viewer compares, the first one (the session on screen when the
// comparison began) being the reference, and how they are aligned. The comparison begins with
// the reference alone as soon as the user asks to compare, so the screen shows it at once. Sessions of other files are
// read on a thread of their own, one file at a time, and only their summary and RPM columns are
// kept.
class FlightComparison : public QObject {
  Q_OBJECT

 public:
  static constexpr std::size_t kMostSessions = 6;

  // The host must outlive the document.
  explicit FlightComparison(DashboardHost& host, QObject* parent = nullptr);
  // Returns at once even while a file is being read; that result goes nowhere.
  ~FlightComparison() override;

  FlightComparison(const FlightComparison&) = delete;
  FlightComparison& operator=(const FlightComparison&) = delete;

  [[nodiscard]] const std::vector<std::shared_ptr<const ComparedFlight>>& sessions() const { return _sessions; }
  [[nodiscard]] ComparisonAlignment alignment() const { return _alignment; }
  [[nodiscard]] bool isLoading() const { return _loading; }
  // Another session can be added: fewer than six and no file being read.
  [[nodiscard]] bool canAdd() const { return !_disposed && !_loading && _sessions.size() < kMostSessions; }

  // Adds session `index` of the open file, with the session on screen as the reference when the
  // comparison is empty. A session already compared is not added twice. The analyses are the
  // ones the viewer made when it opened the file.
  void addSessionOf(const OpenedFlight& flight, int index);
  // Asks for a .vorq file and adds its sessions (as many as there is room for), with the
  // session on screen as the reference when the comparison is empty.
  void addFromFile(const OpenedFlight& flight);
  // The same without the dialog.
  void addFromFileAt(const OpenedFlight& flight, const QString& path);
  // Adds the named sessions, in order, with the session on screen as the reference when the
  // comparison is empty. Their files are read in the background, each once.
  void addSessionsAt(const OpenedFlight& flight, std::vector<SessionReference> sessions);
  // Takes compared session `index` out of the comparison. The reference (index 0) is the
  // session on screen and stays: "Terminar comparación" ends the comparison as a whole.
  void removeSession(std::size_t index);
  void setAlignment(ComparisonAlignment alignment);
  // Ends the comparison; a file still being read is abandoned.
  void clear();
  void dispose();

 signals:
  // The sessions or their alignment changed.
  void changed();
  // A file is now being read, or no longer is.
  void loadingChanged();

 private:
  struct LoadLink;

  bool _holds(const std::string& fileName, const std::string& sessionId) const;
  // Adds the session in the lowest colour slot no compared session wears.
  void _append(ComparedFlight flight);
  void _addReference(const OpenedFlight& flight);
  void _startLoading(std::vector<SessionReference> wanted);
  void _finishLoading(std::vector<ComparedFlight> flights, const QStringList& failures, std::size_t leftOut);
  void _notice(const QString& text, DashboardNotice::Kind kind = DashboardNotice::Kind::information);

  DashboardHost& _host;
  std::vector<std::shared_ptr<const ComparedFlight>> _sessions;
  ComparisonAlignment _alignment = ComparisonAlignment::motorStart;
  bool _loading = false;
  bool _disposed = false;
  std::shared_ptr<LoadLink> _load;
};

// The summary and columns of one decoded session, as a comparison keeps them; with its analysis
// when it is at hand already.
[[nodiscard]] ComparedFlight compareFlight(const std::string& fileName, const VorqTelemetrySession& session,
                                           std::optional<FlightAnalysis> analysis = std::nullopt);

}  // namespace vorq
