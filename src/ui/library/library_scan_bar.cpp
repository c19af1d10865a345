/*
 * Shows a running scan as a status label, a thin progress bar and a cancel button, and starts
 * hidden. The caller drives it step by step: showStarted makes it visible with a busy bar,
 * showProgress switches the bar to a count, showCancelling disables the button, and the caller
 * hides the bar when the scan ends. The button only emits cancelRequested; any stopping is done by
 * whoever listens.
 */
#include "ui/library/library_scan_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "ui/theme.h"
#include "ui/widgets/buttons.h"

namespace vorq {

LibraryScanBar::LibraryScanBar(QWidget* parent)
    : QWidget(parent),
      _text(new QLabel(this)),
      _progress(new QProgressBar(this)),
      _cancel(makeButton(QStringLiteral("Cancelar"), ButtonKind::text, this)) {
  setObjectName(QStringLiteral("library-scan-bar"));
  _text->setObjectName(QStringLiteral("library-scan-text"));
  _text->setFont(Theme::bodySmall());
  _text->setProperty("vorqText", QStringLiteral("variant"));
  _progress->setObjectName(QStringLiteral("library-scan-progress"));
  _progress->setTextVisible(false);
  _progress->setFixedHeight(4);
  _cancel->setObjectName(QStringLiteral("library-cancel-scan-button"));

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(12);
  row->addWidget(_text);
  row->addWidget(_progress, 1);
  row->addWidget(_cancel);
  connect(_cancel, &QPushButton::clicked, this, &LibraryScanBar::cancelRequested);
  setVisible(false);
}

void LibraryScanBar::showStarted() {
  _text->setText(QStringLiteral("Buscando grabaciones…"));
  // A 0..0 range makes QProgressBar show a busy indicator until showProgress provides a total.
  _progress->setRange(0, 0);
  _progress->setAccessibleName(_text->text());
  // The button is re-enabled because showCancelling may have disabled it during the previous scan.
  _cancel->setEnabled(true);
  setVisible(true);
}

void LibraryScanBar::showProgress(int done, int total) {
  _text->setText(QStringLiteral("Indexando %1 de %2 archivos…").arg(done).arg(total));
  // A total of 0 makes the range 0..0 again, which turns the bar back into a busy indicator.
  _progress->setRange(0, total);
  _progress->setValue(done);
  _progress->setAccessibleName(_text->text());
}

void LibraryScanBar::showCancelling() {
  _text->setText(QStringLiteral("Cancelando…"));
  _cancel->setEnabled(false);
}

QString LibraryScanBar::text() const {
  return _text->text();
}

}  // namespace vorq
