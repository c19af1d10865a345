#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analysis/flight_analysis.h"
#include "container/vorq_telemetry_file.h"
#include "dashboard/dashboard_host.h"
#include "dashboard/vorq_file_loading.h"

namespace vorq {

// The flight viewer's document: the .vorq file the user opened, decoded, and the session of it
// being shown. Opening reads, decodes and analyses on a thread of its own, so the window keeps
// running while a large file is read; the result comes back through the event loop.
class OpenedFlight : public QObject {
  Q_OBJECT

 public:
  // The host must outlive the document.
  explicit OpenedFlight(DashboardHost& host, QObject* parent = nullptr);
  // Returns at once even while a file is being decoded: that decode is abandoned, and its
  // result goes nowhere.
  ~OpenedFlight() override;

  OpenedFlight(const OpenedFlight&) = delete;
  OpenedFlight& operator=(const OpenedFlight&) = delete;

  [[nodiscard]] const std::optional<VorqTelemetryFile>& file() const { return _file; }
  [[nodiscard]] int selectedSessionIndex() const { return _selectedSessionIndex; }
  // The analysis of the selected session, made with the decode; only while a file is open.
  [[nodiscard]] const FlightAnalysis& selectedAnalysis() const {
    return _analyses.at(static_cast<std::size_t>(_selectedSessionIndex));
  }
  // The analysis of session `index` of the open file.
  [[nodiscard]] const FlightAnalysis& analysis(int index) const {
    return _analyses.at(static_cast<std::size_t>(index));
  }
  // A chosen file is being read and decoded.
  [[nodiscard]] bool isOpening() const { return _opening; }

  // Decodes still running in this process, abandoned ones included. A program that ends while
  // one runs must not wait for it, nor tear down what it uses under it.
  [[nodiscard]] static int decodesRunning();

  // Asks for a .vorq file, then opens it. A failed open changes nothing.
  void openVorqFile();
  // The same without the dialog, for a file named on the command line or picked in the flight
  // library. With a session id the file opens on that session (on its first when it holds no
  // such session).
  void openVorqFileAt(const QString& path, const std::optional<std::string>& sessionId = std::nullopt);
  void closeVorqFile();
  // An index outside the file is ignored.
  void selectSession(int index);
  // Afterwards nothing changes any more and a decode still running is abandoned.
  void dispose();

 signals:
  // A file is now being read, or no longer is.
  void openingChanged();
  // A newly opened file replaced the previous one, or the file was closed; either way the
  // session asked for on opening, or else the first, is selected.
  void fileChanged();
  // Another session of the same file was selected.
  void sessionSelected();
  // A chosen file could not be opened (the notice says why); the previous file stays.
  void openFailed();

 private:
  struct LoadLink;

  void _loadInBackground(const QString& path);
  void _finishOpening(VorqFileLoadResult result, std::vector<FlightAnalysis> analyses);
  void _showNotice(const DashboardNotice& notice);

  DashboardHost& _host;
  std::optional<VorqTelemetryFile> _file;
  // One per session of _file, in the same order.
  std::vector<FlightAnalysis> _analyses;
  int _selectedSessionIndex = 0;
  // The session the file being opened should show.
  std::optional<std::string> _sessionToSelect;
  bool _opening = false;
  bool _disposed = false;
  // How the running decode reaches this object; cut when the object goes away.
  std::shared_ptr<LoadLink> _load;
};

}  // namespace vorq
