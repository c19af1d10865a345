/*
 * Builds the empty state of the flight viewer as a card: a 64 px icon, a bold title and a hint
 * line, stacked in a column whose width is capped at kMaximumContentWidth. Horizontal and vertical
 * stretches around that column keep it centred in the card at any size.
 */
#include "ui/viewer/empty_flight_viewer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/icons.h"
#include "ui/theme.h"
#include "ui/widgets/icon_label.h"

namespace vorq {

EmptyFlightViewer::EmptyFlightViewer(QWidget* parent) : Card(parent) {
  setObjectName(QStringLiteral("viewer-empty-state"));
  auto* content = new QWidget(this);
  content->setMaximumWidth(kMaximumContentWidth);

  // The icon is tinted with the scheme's primary colour and drawn at 64 px.
  auto* picture = new IconLabel(icon(IconName::statistics, Theme::colors().primary), 64, content);
  auto* title = new QLabel(QStringLiteral("No hay ningún vuelo abierto"), content);
  title->setObjectName(QStringLiteral("viewer-empty-title"));
  title->setFont(Theme::font(22, QFont::Bold));
  auto* hint = new QLabel(QStringLiteral("Abre una grabación .vorq para consultar sus sesiones y datos."), content);
  hint->setObjectName(QStringLiteral("viewer-empty-hint"));
  // The style sheet gives labels with this property the secondary text colour.
  hint->setProperty("vorqText", QStringLiteral("variant"));
  for (QLabel* text : {title, hint}) {
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
  }

  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(24, 24, 24, 24);
  column->setSpacing(0);
  column->addWidget(picture, 0, Qt::AlignHCenter);
  column->addSpacing(16);
  column->addWidget(title);
  column->addSpacing(10);
  column->addWidget(hint);

  // As wide as the card allows up to the maximum, so the texts wrap only when they must;
  // the stretches share what is left on either side.
  content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The 1000 to 1 stretch factors give the content almost all spare width until it reaches 520 px.
  // Beyond that width, the two side stretches share the remainder equally, which centres the
  // column.
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(content, 1000);
  row->addStretch(1);
  // The equal stretches above and below centre the fixed-height content vertically.
  auto* centre = new QVBoxLayout(this);
  centre->setContentsMargins(0, 0, 0, 0);
  centre->addStretch(1);
  centre->addLayout(row);
  centre->addStretch(1);
}

}  // namespace vorq
