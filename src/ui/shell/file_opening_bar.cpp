#include "ui/shell/file_opening_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include "ui/theme.h"

namespace vorq {

FileOpeningBar::FileOpeningBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("vorq-opening-bar"));
  auto* text = new QLabel(QStringLiteral("Abriendo archivo Vorq…"), this);
  text->setFont(Theme::bodySmall());
  text->setForegroundRole(QPalette::PlaceholderText);  // the secondary text colour
  // No range: the reader cannot tell how far it has got, only that it is working.
  auto* progress = new QProgressBar(this);
  progress->setRange(0, 0);
  progress->setTextVisible(false);
  progress->setFixedHeight(4);
  progress->setAccessibleName(text->text());

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 6, 16, 6);
  row->setSpacing(12);
  row->addWidget(text);
  row->addWidget(progress, 1);
}

}  // namespace vorq
