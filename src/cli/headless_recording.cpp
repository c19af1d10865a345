#include "cli/headless_recording.h"

#include <QTimer>
#include <algorithm>
#include <string>

#include "cli/terminal_text.h"

namespace vorq::cli {

namespace {

// Minutes, two-digit seconds and tenths: 01:05.3.
QString recordedTime(std::chrono::microseconds elapsed) {
  const long long tenths = std::max<long long>(elapsed.count(), 0) / 100'000;
  return QStringLiteral("%1:%2.%3")
      .arg(tenths / 600, 2, 10, QLatin1Char('0'))
      .arg((tenths / 10) % 60, 2, 10, QLatin1Char('0'))
      .arg(tenths % 10);
}

}  // namespace

HeadlessRecording::HeadlessRecording(TelemetryDashboard& dashboard, HeadlessHost& host, RecordOptions options,
                                     std::ostream& errors, std::ostream* progress, QObject* parent)
    : QObject(parent),
      _dashboard(dashboard),
      _host(host),
      _options(std::move(options)),
      _errors(errors),
      _progress(progress) {
  _host.onNotice = [this](const DashboardNotice& notice) { _onNotice(notice); };
  _host.onQuestion = [this](const QString& text) {
    _endProgressLine();
    _errors << terminalText(text.toStdString()) << std::endl;
  };
}

std::optional<int> HeadlessRecording::begin() {
  _dashboard.initState();
  _dashboard.changeSource(_options.sourceKind);
  if (_options.port) {
    _dashboard.selectPort(_options.port);
  }
  _dashboard.toggleSource();
  if (!_dashboard.isSourceRunning()) {
    _finished = true;
    return 1;  // the notice has said why
  }
  connect(&_dashboard, &TelemetryDashboard::changed, this, &HeadlessRecording::_onChanged);
  _showProgress();
  return std::nullopt;
}

void HeadlessRecording::stop() {
  if (!_finished) {
    _finish(0);
  }
}

void HeadlessRecording::_onChanged() {
  if (_finished) {
    return;
  }
  const std::optional<DeviceIdentity>& identity = _dashboard.identity();
  if (!_dashboard.sessionArmed() && !_dashboard.sessionStarted() && identity && identity->isV4()) {
    _dashboard.startSession();  // announces its own change, handled re-entrantly above
    return;
  }
  const std::optional<TelemetrySample>& latest = _dashboard.latestSample();
  if (_dashboard.sessionStarted() && latest && latest->elapsed >= _options.duration) {
    _finish(0);
    return;
  }
  _showProgress();
}

void HeadlessRecording::_onNotice(const DashboardNotice& notice) {
  if (notice.kind == DashboardNotice::Kind::information) {
    _saved = _saved || _saving;
    return;
  }
  _endProgressLine();
  _errors << terminalText(notice.text.toStdString()) << std::endl;
  if (!_saving) {
    // A failing source (a port that cannot be bound, for one) may have stopped by itself; its
    // state is settled once this event is over.
    QTimer::singleShot(0, this, &HeadlessRecording::_checkSourceStillRunning);
  }
}

void HeadlessRecording::_checkSourceStillRunning() {
  if (!_finished && !_dashboard.isSourceRunning()) {
    _finish(1);
  }
}

void HeadlessRecording::_finish(int exitCodeWhenSaved) {
  _finished = true;
  _dashboard.stopSession();
  _endProgressLine();
  if (_dashboard.sessionSamples().empty()) {
    _errors << "No se grabó ninguna muestra: no se escribió ningún archivo." << std::endl;
    emit finished(1);
    return;
  }
  const std::size_t count = _dashboard.sessionSamples().size();
  _saving = true;
  _dashboard.exportSession();  // our host answers the save dialog with the output path
  _saving = false;
  if (!_saved) {
    emit finished(1);  // the failure notice has been printed
    return;
  }
  if (_progress != nullptr) {
    *_progress << "Sesión Vorq guardada correctamente: " << _options.outputPath.toStdString() << " (" << count
               << " muestras)" << std::endl;
  }
  emit finished(exitCodeWhenSaved);
}

QString HeadlessRecording::_statusText() const {
  if (_dashboard.sessionStarted()) {
    return QStringLiteral("Grabando");
  }
  if (_dashboard.sessionArmed()) {
    return QStringLiteral("Sesión armada · esperando arranque");
  }
  if (!_dashboard.identity()) {
    return QStringLiteral("Conectado · esperando identificación");
  }
  return QStringLiteral("Dispositivo no compatible");
}

void HeadlessRecording::_showProgress() {
  if (_progress == nullptr) {
    return;
  }
  const std::optional<TelemetrySample>& latest = _dashboard.latestSample();
  const QString line = QStringLiteral("%1 · muestras: %2 · %3 de %4")
                           .arg(_statusText())
                           .arg(_dashboard.sessionSamples().size())
                           .arg(recordedTime(latest ? latest->elapsed : std::chrono::microseconds(0)))
                           .arg(recordedTime(_options.duration));
  if (line != _shownProgress) {
    // Back to the start of the line; spaces wipe what a longer previous line left behind.
    const qsizetype leftover = std::max<qsizetype>(_shownProgress.size() - line.size(), 0);
    *_progress << '\r' << line.toStdString() << std::string(static_cast<std::size_t>(leftover), ' ') << std::flush;
    _shownProgress = line;
  }
}

void HeadlessRecording::_endProgressLine() {
  if (_progress != nullptr && !_shownProgress.isEmpty()) {
    *_progress << '\r' << std::string(static_cast<std::size_t>(_shownProgress.size()), ' ') << '\r' << std::flush;
    _shownProgress.clear();
  }
}

}  // namespace vorq::cli
