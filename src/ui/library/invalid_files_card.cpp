/*
 * Lists the files the library could not read in a two-column tree of name and reason, under a
 * title that gives their count. setFiles replaces every row, puts the full native path and the
 * reason in tooltips, and fits the list to at most four rows. The card is shown only when there is
 * at least one file, and the constructor starts it hidden.
 */
#include "ui/library/invalid_files_card.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/theme.h"

namespace vorq {
namespace {

constexpr int kRowsShown = 4;

}  // namespace

InvalidFilesCard::InvalidFilesCard(QWidget* parent)
    : Card(parent), _title(new QLabel(this)), _list(new QTreeWidget(this)) {
  setObjectName(QStringLiteral("library-invalid-card"));
  _title->setFont(Theme::titleSmall());
  _list->setObjectName(QStringLiteral("library-invalid-files"));
  _list->setColumnCount(2);
  _list->setHeaderLabels({QStringLiteral("Archivo"), QStringLiteral("Motivo")});
  _list->setRootIsDecorated(false);
  _list->setUniformRowHeights(true);
  // The list is for display only: rows cannot be selected or take focus.
  _list->setSelectionMode(QAbstractItemView::NoSelection);
  _list->setFocusPolicy(Qt::NoFocus);
  _list->header()->setStretchLastSection(true);
  _list->setColumnWidth(0, 320);

  QVBoxLayout* column = setColumnLayout(12, 8);
  column->addWidget(_title);
  column->addWidget(_list);
  setVisible(false);
}

void InvalidFilesCard::setFiles(const std::vector<InvalidLibraryFile>& files) {
  _title->setText(QStringLiteral("Archivos no válidos (%1)").arg(files.size()));
  _list->clear();
  QList<QTreeWidgetItem*> rows;
  for (const InvalidLibraryFile& file : files) {
    // Going through u16string keeps characters outside ASCII in the path; the separators are then
    // changed to the platform's own.
    const QString path = QDir::toNativeSeparators(QString::fromStdU16String(file.path.u16string()));
    QString name = QString::fromStdU16String(file.path.filename().u16string());
    if (file.missing) {
      name += QStringLiteral(" (no encontrado)");
    }
    auto* row = new QTreeWidgetItem({name, QString::fromStdString(file.problem)});
    row->setToolTip(0, path);
    // The reason is repeated as a tooltip so a reason cut off by the column width can still be
    // read.
    row->setToolTip(1, row->text(1));
    rows.append(row);
  }
  _list->addTopLevelItems(rows);
  // Tall enough for up to four files without a scroll bar, and no taller: the table above is
  // what the window is for.
  const int shown = std::min(static_cast<int>(files.size()), kRowsShown);
  // The height of the first row stands for every row, which setUniformRowHeights allows. With no
  // rows it is 0.
  const int rowHeight = rows.isEmpty() ? 0 : _list->sizeHintForRow(0);
  // Worked case: with six files, shown is 4, so the height is the header, four rows, two frame
  // widths and 2 more pixels; the other two rows scroll.
  _list->setFixedHeight(_list->header()->sizeHint().height() + shown * rowHeight + 2 * _list->frameWidth() + 2);
  setVisible(!files.empty());
}

}  // namespace vorq
