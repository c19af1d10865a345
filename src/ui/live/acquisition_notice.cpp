/*
 * Builds the card that explains the acceleration phase: an info icon in the primary colour beside
 * a title and a wrapping explanatory line, all in one padded row. Nothing updates the card after
 * construction.
 */
#include "ui/live/acquisition_notice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/icons.h"
#include "ui/theme.h"
#include "ui/widgets/icon_label.h"

namespace vorq {

AcquisitionNotice::AcquisitionNotice(QWidget* parent) : Card(parent) {
  setObjectName(QStringLiteral("acquisition-notice"));
  auto* infoIcon = new IconLabel(icon(IconName::info, Theme::colors().primary), 24, this);
  auto* title = new QLabel(QStringLiteral("Adquisición de consigna"), this);
  title->setObjectName(QStringLiteral("acquisition-notice-title"));
  title->setFont(Theme::titleSmall());
  auto* text = new QLabel(
      QStringLiteral("El firmware busca las RPM y captura el punto de trabajo antes de conectar el governor."), this);
  text->setObjectName(QStringLiteral("acquisition-notice-text"));
  text->setFont(Theme::bodyMedium());
  text->setProperty("vorqText", QStringLiteral("variant"));
  text->setWordWrap(true);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  texts->addWidget(title);
  texts->addWidget(text);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(12);
  // Top-aligned so the icon stays level with the title when the explanation wraps over several
  // lines.
  row->addWidget(infoIcon, 0, Qt::AlignTop);
  row->addLayout(texts, 1);
  // The accessible name and description repeat the two visible texts, so assistive tools announce
  // the same message the labels show.
  setAccessibleName(title->text());
  setAccessibleDescription(text->text());
}

}  // namespace vorq
