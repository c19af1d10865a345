/*
 * Builds a card that names the opened .vorq file, with the workspace and audience selectors above
 * it, and keeps all of them in step with the dashboard. The constructor sends the selectors'
 * choices to the dashboard and connects the dashboard's changed() to _refresh. Each _refresh reads
 * the workspace mode, the audience mode and the opened file again, and the constructor calls it
 * once at the end.
 */
#include "ui/flight_viewer_placeholder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "dashboard/telemetry_dashboard.h"
#include "ui/audience_selector.h"
#include "ui/card.h"
#include "ui/theme.h"
#include "ui/workspace_selector.h"

namespace vorq {

FlightViewerPlaceholder::FlightViewerPlaceholder(TelemetryDashboard& dashboard, QWidget* parent)
    : QWidget(parent),
      _dashboard(dashboard),
      _workspaceSelector(new WorkspaceSelector(WorkspaceMode::viewer, this)),
      _audienceSelector(new AudienceSelector(AudienceMode::basic, this)),
      _fileText(new QLabel(this)) {
  setObjectName(QStringLiteral("flight-viewer-placeholder"));
  auto* card = new Card(this);
  _fileText->setParent(card);
  _fileText->setObjectName(QStringLiteral("viewer-placeholder-text"));
  _fileText->setFont(Theme::bodyLarge());
  _fileText->setAlignment(Qt::AlignCenter);
  _fileText->setWordWrap(true);
  card->setColumnLayout(32)->addWidget(_fileText);

  auto* selectors = new QHBoxLayout;
  selectors->setSpacing(12);
  selectors->addWidget(_workspaceSelector);
  // The stretch keeps the workspace selector at the left and pushes the audience selector to the
  // right edge.
  selectors->addStretch(1);
  selectors->addWidget(_audienceSelector);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 16, 20, 20);
  column->setSpacing(12);
  column->addLayout(selectors);
  column->addWidget(card);
  column->addStretch(1);

  // Only the live choice does anything: this screen is built in viewer mode, so choosing viewer
  // again needs no action.
  connect(_workspaceSelector, &WorkspaceSelector::modeChosen, &_dashboard, [this](WorkspaceMode mode) {
    if (mode == WorkspaceMode::live) _dashboard.showLiveTelemetry();
  });
  connect(_audienceSelector, &AudienceSelector::modeChosen, &_dashboard, &TelemetryDashboard::setAudienceMode);
  connect(&_dashboard, &TelemetryDashboard::changed, this, &FlightViewerPlaceholder::_refresh);
  // Fills the selectors and the text from the current dashboard state before any changed()
  // arrives.
  _refresh();
}

void FlightViewerPlaceholder::_refresh() {
  // The selectors are set from the dashboard on every change, so they follow a mode change
  // whatever made it.
  _workspaceSelector->setMode(_dashboard.workspaceMode());
  _audienceSelector->setMode(_dashboard.audienceMode());
  // The file is tested for presence and then dereferenced only on the branch where it is present.
  const auto& file = _dashboard.openedFile();
  _fileText->setText(file ? QStringLiteral("Archivo Vorq abierto: ") + QString::fromStdString(file->fileName)
                          : QStringLiteral("Abre un archivo desde Archivo › Abrir archivo Vorq..."));
}

}  // namespace vorq
