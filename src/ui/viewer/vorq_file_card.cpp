/*
 * Shows the facts of one file and one chosen session as a wrapping row of value cells, with the
 * session drop-down last. The cells are created empty and filled by showFile, which may be called
 * again for another session of the same file. The drop-down's user picks are forwarded as this
 * card's sessionChosen, and the caller decides what to show.
 */
#include "ui/viewer/vorq_file_card.h"

#include "look/widgets/flow_layout.h"
#include "ui/viewer/flight_viewer_format.h"
#include "ui/viewer/session_drop_down.h"
#include "ui/widgets/duration_format.h"
#include "ui/widgets/value_cell.h"

namespace vorq {

namespace {

ValueCell* fileCell(const QString& label, QWidget* parent) {
  return new ValueCell(ValueCellKind::file, label, QString(), parent);
}

}  // namespace

VorqFileCard::VorqFileCard(QWidget* parent)
    : Card(parent),
      _fileName(fileCell(QStringLiteral("Archivo"), this)),
      _formatVersion(fileCell(QStringLiteral("Formato"), this)),
      _createdBy(fileCell(QStringLiteral("Creado por"), this)),
      _date(fileCell(QStringLiteral("Fecha"), this)),
      _duration(fileCell(QStringLiteral("Duración"), this)),
      _sampleCount(fileCell(QStringLiteral("Muestras"), this)),
      _sessions(new SessionDropDown(this)) {
  setObjectName(QStringLiteral("viewer-file-card"));
  auto* row = new FlowLayout(this, 28, 12);
  row->setContentsMargins(16, 16, 16, 16);
  row->setRowAlignment(Qt::AlignVCenter);
  for (QWidget* item :
       {static_cast<QWidget*>(_fileName), static_cast<QWidget*>(_formatVersion), static_cast<QWidget*>(_createdBy),
        static_cast<QWidget*>(_date), static_cast<QWidget*>(_duration), static_cast<QWidget*>(_sampleCount),
        static_cast<QWidget*>(_sessions)}) {
    row->addWidget(item);
  }
  connect(_sessions, &SessionDropDown::sessionChosen, this, &VorqFileCard::sessionChosen);
}

void VorqFileCard::showFile(const VorqTelemetryFile& file, int sessionIndex) {
  const VorqTelemetrySession& session = file.sessions.at(static_cast<std::size_t>(sessionIndex));
  _fileName->setValue(QString::fromStdString(file.fileName));
  _formatVersion->setValue(QString::fromStdString(file.formatVersion));
  _createdBy->setValue(QString::fromStdString(file.createdByVersion));
  // The session's own start time comes first, and a session without one falls back to the file's
  // creation time. With neither, the cell reads Fecha no disponible.
  _date->setValue(formatDateTime(session.startedAtUtc ? session.startedAtUtc : file.createdAtUtc));
  _duration->setValue(formatDuration(session.duration));
  _sampleCount->setValue(QString::number(session.samples.size()));

  const bool severalSessions = file.sessions.size() > 1;
  // A single-session file hides the drop-down and leaves its entries alone. With several sessions
  // the entries are refreshed and the selection set silently, so showing a session never reports a
  // pick.
  if (severalSessions) {
    _sessions->setSessions(file);
    _sessions->setSelectedIndex(sessionIndex);
  }
  _sessions->setVisible(severalSessions);
}

}  // namespace vorq
