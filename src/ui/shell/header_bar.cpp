/*
 * Builds the header bar and keeps it in step with TelemetryDashboard. refresh rewrites the title
 * for the workspace. In live mode only, it also sets the clear and save buttons and the source
 * badge from the LiveSession. refresh runs at construction and on every workspaceChanged and
 * LiveSession::changed. Clearing first goes through guardUnsavedRecording with
 * RecordingLoss::clearing, while saving calls exportSession directly.
 */
#include "ui/shell/header_bar.h"

#include <QPointer>

#include <QHBoxLayout>
#include <QToolButton>
#include <algorithm>

#include "dashboard/telemetry_dashboard.h"
#include "ui/shell/application_info.h"
#include "ui/shell/unsaved_recording_question.h"
#include "ui/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/one_line_text.h"

namespace vorq {
namespace {

struct Badge {
  IconName icon;
  QString text;
};

// The badge names the chosen kind whether or not the source runs.
Badge badgeFor(SourceKind kind) {
  switch (kind) {
    case SourceKind::simulator: return {IconName::science, QStringLiteral("ORIGEN SIMULADO")};
    case SourceKind::serial: return {IconName::usb, QStringLiteral("PUERTO SERIE")};
    case SourceKind::wifi: return {IconName::wifi, QStringLiteral("WI-FI UDP")};
  }
  // Reached only for a value outside the three listed kinds, which gives an empty badge text.
  return {IconName::science, {}};
}

}  // namespace

QString workspaceTitle(WorkspaceMode mode) {
  const QString workspace =
      mode == WorkspaceMode::live ? QStringLiteral("Telemetría en vivo") : QStringLiteral("Visualizador de vuelos");
  // %1 takes the workspace name and %2 the version, so live mode reads "… · Telemetría en vivo ·
  // v" followed by the version.
  return QStringLiteral("Vorq KYR DEV · %1 · v%2").arg(workspace, applicationVersion());
}

HeaderBar::HeaderBar(TelemetryDashboard& dashboard, QWidget* parent)
    : QWidget(parent),
      _dashboard(dashboard),
      _title(new OneLineText(this)),
      _clearButton(makeIconButton(IconName::sweep, QStringLiteral("Limpiar gráfica y datos"), this)),
      _saveButton(makeIconButton(IconName::download, QStringLiteral("Guardar sesión Vorq"), this)),
      _sourceBadge(new Chip(IconName::science, QString(), this)) {
  setObjectName(QStringLiteral("header-bar"));
  setFixedHeight(Theme::kHeaderBarHeight);
  _title->setObjectName(QStringLiteral("header-title"));
  _title->setFont(Theme::titleMedium());
  // A narrow window shortens the title rather than pushing the buttons out.
  _title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  _clearButton->setObjectName(QStringLiteral("clear-data-button"));
  _saveButton->setObjectName(QStringLiteral("save-session-button"));
  _sourceBadge->setObjectName(QStringLiteral("source-badge"));
  // As wide as its widest text, so choosing another source does not shift the buttons.
  _sourceBadge->ensurePolished();
  int widestBadge = 0;
  // Each badge text is set in turn and measured, keeping the largest width; the last text stays
  // set until refresh replaces it.
  for (const SourceKind kind : {SourceKind::simulator, SourceKind::serial, SourceKind::wifi}) {
    _sourceBadge->setText(badgeFor(kind).text);
    widestBadge = std::max(widestBadge, _sourceBadge->sizeHint().width());
  }
  _sourceBadge->setMinimumWidth(widestBadge);

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(20, 0, 16, 0);
  row->setSpacing(8);
  row->addWidget(_title, 1);
  row->addWidget(_clearButton);
  row->addWidget(_saveButton);
  row->addSpacing(4);
  row->addWidget(_sourceBadge);

  connect(_clearButton, &QToolButton::clicked, this, [this] {
    // The guard may run the callback later. The QPointer then reads null if the dashboard is gone,
    // and clearData is skipped.
    QPointer<TelemetryDashboard> controller(&_dashboard);
    guardUnsavedRecording(window(), _dashboard.live(), RecordingLoss::clearing, [controller] {
      if (controller != nullptr) controller->clearData();
    });
  });
  // Saving has no unsaved-data question; it goes straight to the controller.
  connect(_saveButton, &QToolButton::clicked, &_dashboard, &TelemetryDashboard::exportSession);
  connect(&_dashboard, &TelemetryDashboard::workspaceChanged, this, &HeaderBar::refresh);
  connect(&_dashboard.live(), &LiveSession::changed, this, &HeaderBar::refresh);
  refresh();
}

void HeaderBar::refresh() {
  const bool live = _dashboard.workspaceMode() == WorkspaceMode::live;
  _title->setText(workspaceTitle(_dashboard.workspaceMode()));
  for (QWidget* item :
       {static_cast<QWidget*>(_clearButton), static_cast<QWidget*>(_saveButton), static_cast<QWidget*>(_sourceBadge)}) {
    // In viewer mode all three are hidden and the method returns before reading the live session.
    item->setVisible(live);
  }
  if (!live) return;
  const LiveSession& session = _dashboard.live();
  // Any data at all enables clearing. For example, a latest sample with both sample lists empty
  // still enables the button.
  _clearButton->setEnabled(!session.liveSamples().empty() || !session.sessionSamples().empty() ||
                           session.latestSample().has_value());
  // Busy while a save is being written: one save at a time.
  _saveButton->setEnabled(!session.sessionSamples().empty() && !session.isSaving());
  _saveButton->setToolTip(session.isSaving() ? QStringLiteral("Guardando sesión Vorq…")
                                             : QStringLiteral("Guardar sesión Vorq"));
  // Shows a busy cursor over the button while saving and restores the normal cursor afterwards.
  if (session.isSaving()) {
    _saveButton->setCursor(Qt::BusyCursor);
  } else {
    _saveButton->unsetCursor();
  }
  // The badge follows the chosen kind. Its fixed minimum width keeps the buttons in place when the
  // text changes.
  const Badge badge = badgeFor(session.sourceKind());
  _sourceBadge->setIconName(badge.icon);
  _sourceBadge->setText(badge.text);
}

}  // namespace vorq
