#include "cli/headless_recording.h"

#include <QTimer>
#include <algorithm>
#include <string>

#include "cli/terminal_text.h"
#include "dashboard/station_data_folder.h"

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

HeadlessRecording::HeadlessRecording(LiveSession& session, HeadlessHost& host, RecordOptions options,
                                     std::ostream& errors, std::ostream* progress, QObject* parent)
    : QObject(parent),
      _session(session),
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
  // A recording killed before it is saved stays in the data folder for vorq recover.
  _session.keepRecoveryJournalsIn(recoveryFolder());
  _session.initState();
  _session.changeSource(_options.sourceKind);
  if (_options.port) {
    _session.selectPort(_options.port);
  }
  _session.toggleSource();
  if (!_session.isSourceRunning()) {
    _finished = true;
    return 1;  // the notice has said why
  }
  connect(&_session, &LiveSession::changed, this, &HeadlessRecording::_onChanged);
  _showProgress();
  return std::nullopt;
}

void HeadlessRecording::stop() {
  if (!_finished) {
    _finish();
  }
}

void HeadlessRecording::_onChanged() {
  if (_finished) {
    return;
  }
  const std::optional<DeviceIdentity>& identity = _session.identity();
  if (!_session.sessionArmed() && !_session.sessionStarted() && identity && identity->isV4()) {
    _session.startSession();  // announces its own change, handled re-entrantly above
    return;
  }
  const std::optional<TelemetrySample>& latest = _session.latestSample();
  if (_session.sessionStarted() && latest && latest->elapsed >= _options.duration) {
    _finish();
    return;
  }
  _showProgress();
}

void HeadlessRecording::_onNotice(const DashboardNotice& notice) {
  if (notice.kind == DashboardNotice::Kind::information || _finished) {
    return;
  }
  _endProgressLine();
  _errors << terminalText(notice.text.toStdString()) << std::endl;
  // While recording, the only failures are the source's, and a source that reports one has
  // stopped delivering (a port that vanished, a socket that would not bind): waiting on would
  // wait forever. What was recorded up to here is saved.
  _sourceFailed = true;
  QTimer::singleShot(0, this, &HeadlessRecording::stop);
}

void HeadlessRecording::_finish() {
  _finished = true;
  _session.stopSession();
  _endProgressLine();
  const std::size_t count = _session.sessionSamples().size();
  if (count == 0) {
    _errors << "No se grabó ninguna muestra: no se escribió ningún archivo." << std::endl;
    emit finished(1);
    return;
  }
  if (const std::optional<QString> failure = _session.saveTo(_options.outputPath)) {
    _errors << failure->toStdString() << std::endl;
    emit finished(1);
    return;
  }
  if (_sourceFailed) {
    // Said whether or not a terminal watches: the file holds less than was asked for.
    _errors << "La grabación se detuvo por ese error; se guardó lo grabado hasta entonces: "
            << _options.outputPath.toStdString() << " (" << count << " muestras)" << std::endl;
  } else if (_progress != nullptr) {
    *_progress << "Sesión Vorq guardada correctamente: " << _options.outputPath.toStdString() << " (" << count
               << " muestras)" << std::endl;
  }
  emit finished(0);
}

QString HeadlessRecording::_statusText() const {
  if (_session.sessionStarted()) {
    return QStringLiteral("Grabando");
  }
  if (_session.sessionArmed()) {
    return QStringLiteral("Sesión armada · esperando arranque");
  }
  if (!_session.identity()) {
    return QStringLiteral("Conectado · esperando identificación");
  }
  return QStringLiteral("Dispositivo no compatible");
}

void HeadlessRecording::_showProgress() {
  if (_progress == nullptr) {
    return;
  }
  const std::optional<TelemetrySample>& latest = _session.latestSample();
  const QString line = QStringLiteral("%1 · muestras: %2 · %3 de %4")
                           .arg(_statusText())
                           .arg(_session.sessionSamples().size())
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
