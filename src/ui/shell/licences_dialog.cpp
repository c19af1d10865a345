/*
 * Builds a modal dialog that lists each entry from componentLicences() on the left and shows the
 * selected entry's text on the right. Each list item keeps its licence text in Qt::UserRole. A
 * currentItemChanged handler copies that text into the read-only pane, so the pane reads only from
 * the list. showOver creates the dialog on the heap and opens it without a nested event loop. The
 * dialog then deletes itself when it closes.
 */
#include "ui/shell/licences_dialog.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/shell/application_info.h"
#include "ui/shell/licence_catalog.h"
#include "ui/theme.h"
#include "ui/widgets/buttons.h"

namespace vorq {

LicencesDialog::LicencesDialog(QWidget* parent)
    : QDialog(parent), _components(new QListWidget(this)), _text(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("licences-dialog"));
  setWindowTitle(QStringLiteral("Licenses"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  resize(860, 600);

  auto* title = new QLabel(applicationName(), this);
  title->setFont(Theme::titleLarge());
  auto* version = new QLabel(applicationVersion(), this);
  version->setFont(Theme::bodyMedium());
  version->setProperty("vorqText", QStringLiteral("variant"));

  _components->setObjectName(QStringLiteral("licence-components"));
  _components->setFixedWidth(230);
  _components->setAccessibleName(QStringLiteral("Components"));
  // The chosen component is marked the way a selected segment is, not in the loud primary.
  QPalette selection = _components->palette();
  selection.setColor(QPalette::Highlight, Theme::colors().secondaryContainer);
  selection.setColor(QPalette::HighlightedText, Theme::colors().onSecondaryContainer);
  _components->setPalette(selection);
  _text->setObjectName(QStringLiteral("licence-text"));
  _text->setReadOnly(true);
  _text->setAccessibleName(QStringLiteral("License text"));
  // Licence files are laid out for a fixed-width font; keep their columns.
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPixelSize(12);
  _text->setFont(fixed);
  // With wrapping off, long lines scroll sideways instead of breaking the columns.
  _text->setLineWrapMode(QPlainTextEdit::NoWrap);

  const QList<ComponentLicence> licences = componentLicences();
  for (const ComponentLicence& licence : licences) {
    // Each item shows two lines, the component above its licence name; the 44-pixel height hint
    // below leaves room for both.
    auto* item = new QListWidgetItem(licence.component + QLatin1Char('\n') + licence.licenceName, _components);
    item->setData(Qt::UserRole, licence.text);
    item->setSizeHint(QSize(0, 44));
  }
  // current is null when the list has no current item; the pane is then cleared instead of keeping
  // the old text.
  connect(_components, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) {
    _text->setPlainText(current != nullptr ? current->data(Qt::UserRole).toString() : QString());
  });
  // Selecting row 0 after the connection is made fires the handler, so the dialog opens showing
  // the first licence. With an empty catalogue nothing is selected and the pane stays empty.
  if (_components->count() > 0) _components->setCurrentRow(0);

  auto* close = makeButton(QStringLiteral("Close"), ButtonKind::text, this);
  close->setObjectName(QStringLiteral("licences-close-button"));
  close->setDefault(true);
  // accept closes the dialog, which also deletes it when showOver has set WA_DeleteOnClose.
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  auto* panes = new QHBoxLayout;
  panes->setSpacing(12);
  panes->addWidget(_components);
  // Stretch 1 gives the text pane all the width beyond the list's fixed 230 pixels.
  panes->addWidget(_text, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(close);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 24, 16);
  column->setSpacing(8);
  column->addWidget(title);
  column->addWidget(version);
  column->addSpacing(8);
  // Only the panes grow with the dialog's height; the title, version and button row keep their
  // size.
  column->addLayout(panes, 1);
  column->addLayout(buttons);
}

LicencesDialog* LicencesDialog::showOver(QWidget* parent) {
  auto* dialog = new LicencesDialog(parent);
  // open() returns at once and the dialog deletes itself on close, so the returned pointer is
  // valid only until then.
  dialog->setAttribute(Qt::WA_DeleteOnClose, true);
  dialog->open();
  return dialog;
}

}  // namespace vorq
