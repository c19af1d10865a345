/*
 * Builds the about dialog: three selectable plain-text labels for the name, version and legal
 * line, stacked above a right-aligned row with the licences and close buttons. showOver makes a
 * self-deleting instance and opens it. The licences button opens a licences dialog over this box,
 * and the close button accepts the dialog.
 */
#include "ui/shell/about_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/shell/application_info.h"
#include "ui/shell/licences_dialog.h"
#include "ui/theme.h"
#include "ui/widgets/buttons.h"

namespace vorq {
namespace {

QLabel* makeText(const QString& text, const QFont& font, const char* objectName, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setFont(font);
  // Plain text, so markup characters in a name or legal line are shown as written rather than
  // parsed as rich text.
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  // Selectable, so the version or legal line can be copied, but not editable or focusable by
  // keyboard.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent),
      _licencesButton(makeButton(QStringLiteral("View licenses"), ButtonKind::text, this)),
      _closeButton(makeButton(QStringLiteral("Close"), ButtonKind::text, this)) {
  setObjectName(QStringLiteral("about-box"));
  setWindowTitle(QStringLiteral("About ") + applicationName());
  setModal(true);
  // Drops the context-help button that dialogs would otherwise carry in their title bar on some
  // platforms.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setFixedWidth(400);

  auto* name = makeText(applicationName(), Theme::headlineSmall(), "about-name", this);
  auto* version = makeText(applicationVersion(), Theme::bodyMedium(), "about-version", this);
  // A dynamic property that style sheets can match to style the version line apart from the name.
  version->setProperty("vorqText", QStringLiteral("variant"));
  auto* legal = makeText(applicationLegalLine(), Theme::bodySmall(), "about-legal", this);

  _licencesButton->setObjectName(QStringLiteral("about-licences-button"));
  _closeButton->setObjectName(QStringLiteral("about-close-button"));
  // As the default button, Close is triggered by Enter.
  _closeButton->setDefault(true);
  connect(_licencesButton, &QPushButton::clicked, this, &AboutBox::_showLicences);
  connect(_closeButton, &QPushButton::clicked, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  // The stretch pushes both buttons to the right edge.
  buttons->addStretch(1);
  buttons->addWidget(_licencesButton);
  buttons->addWidget(_closeButton);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 16);
  column->setSpacing(4);
  column->addWidget(name);
  column->addWidget(version);
  column->addSpacing(16);
  column->addWidget(legal);
  column->addSpacing(20);
  column->addLayout(buttons);
  setAccessibleName(windowTitle());
}

AboutBox* AboutBox::showOver(QWidget* parent) {
  auto* box = new AboutBox(parent);
  // Frees the box once it is closed, so the returned pointer is only usable while the box is open.
  box->setAttribute(Qt::WA_DeleteOnClose, true);
  // open() shows the box window-modal and returns at once, unlike exec(), so the caller is not
  // blocked.
  box->open();
  return box;
}

void AboutBox::_showLicences() {
  // Parented to this box so the licences dialog stacks above the modal about box.
  LicencesDialog::showOver(this);
}

}  // namespace vorq
