/*
 * Implements the library window. It opens the flight index, runs scans through LibraryScanner,
 * lists the sessions that match the filter bar in a sortable table and a trend chart, edits and
 * exports notes, and emits signals to open or compare sessions. A filter change starts a debounce
 * timer whose timeout runs _reload. A scan runs on the scanner's thread and reports back through
 * _finishScan, which also calls _reload. If the index cannot be opened, _library and _scanner stay
 * null and the methods that need them return early. While a scan runs, further requests only set
 * _scanAgain, so one more scan follows when it ends.
 */
#include "ui/library/library_window.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "library/flight_library.h"
#include "library/library_notes_csv.h"
#include "ui/library/flight_trend_chart.h"
#include "ui/library/invalid_files_card.h"
#include "ui/library/library_filter_bar.h"
#include "ui/library/library_scan_bar.h"
#include "ui/library/library_scanner.h"
#include "ui/library/library_table_model.h"
#include "ui/shell/application_info.h"
#include "ui/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/card.h"

namespace vorq {
namespace {

namespace fs = std::filesystem;

// Each filter change restarts this single-shot timer, so typing three letters quickly runs one
// query 200 ms after the last key instead of three.
constexpr int kQueryDelayMs = 200;
// Caps the note field through setMaxLength.
constexpr int kLongestNote = 200;

QString pathText(const fs::path& path) {
  return QDir::toNativeSeparators(QString::fromStdU16String(path.u16string()));
}

// The inverse of pathText. Going through UTF-16 keeps non-ASCII folder names intact.
fs::path pathOf(const QString& text) {
  return fs::path(QDir::fromNativeSeparators(text).toStdU16String());
}

// "1 nuevo", "3 nuevos".
QString counted(std::size_t count, const QString& word) {
  // The "s" goes after the whole word, so counted(2, "no válido") gives "2 no válidos" and
  // counted(0, "nuevo") gives "0 nuevos".
  return QStringLiteral("%1 %2%3").arg(count).arg(word, count == 1 ? QString() : QStringLiteral("s"));
}

// A cancelled scan reports no counts. Otherwise, for example, 2 added, 0 changed, 40 unchanged and
// 1 vanished gives "Biblioteca actualizada: 2 nuevos, 0 cambiados, 40 sin cambios, 1
// desaparecido". Invalid files are mentioned only when there are some.
QString summaryText(const LibraryScanSummary& summary) {
  if (summary.cancelled) {
    return QStringLiteral("Indexado cancelado: los archivos ya leídos quedan en la biblioteca");
  }
  QString text =
      QStringLiteral("Biblioteca actualizada: %1, %2, %3 sin cambios, %4")
          .arg(counted(summary.added, QStringLiteral("nuevo")), counted(summary.changed, QStringLiteral("cambiado")))
          .arg(summary.unchanged)
          .arg(counted(summary.vanished, QStringLiteral("desaparecido")));
  if (summary.invalid > 0) {
    text += QStringLiteral(", %1").arg(counted(summary.invalid, QStringLiteral("no válido")));
  }
  return text;
}

// Widths that fit the usual contents; the note takes what is left.
constexpr std::pair<LibraryColumn, int> kColumnWidths[] = {
    {LibraryColumn::startedAt, 162},      {LibraryColumn::fileName, 230},   {LibraryColumn::device, 170},
    {LibraryColumn::duration, 84},        {LibraryColumn::targetRpm, 104},  {LibraryColumn::rmsError, 92},
    {LibraryColumn::within2Percent, 118}, {LibraryColumn::worstDroop, 96},  {LibraryColumn::settling, 110},
    {LibraryColumn::saturation, 96},      {LibraryColumn::linkErrors, 128}, {LibraryColumn::faults, 150},
};

}  // namespace

// The layout is built before the index is opened, so all widgets exist even when opening fails.
// The early return below then leaves _scanner null, which isScanning checks.
LibraryWindow::LibraryWindow(const fs::path& databasePath, QWidget* parent)
    : QWidget(parent, Qt::Window),
      _databasePath(databasePath),
      _model(new LibraryTableModel(this)),
      _queryDelay(new QTimer(this)) {
  setObjectName(QStringLiteral("library-window"));
  setWindowTitle(QStringLiteral("Biblioteca de vuelos · ") + applicationName());
  setAttribute(Qt::WA_StyledBackground, true);
  resize(1360, 860);
  _buildLayout();

  QString failure;
  try {
    std::error_code ignored;
    // The error code from creating the folder is discarded. Only a LibraryError from opening the
    // index is reported.
    fs::create_directories(databasePath.parent_path(), ignored);
    _library = std::make_unique<FlightLibrary>(databasePath);
  } catch (const LibraryError& error) {
    failure = QString::fromUtf8(error.what());
  }
  // Without an index the buttons and filters are disabled, the folder line is cleared and only the
  // failure reason is shown. The table stays empty.
  if (!_library) {
    for (QWidget* control : {static_cast<QWidget*>(_addFolder), static_cast<QWidget*>(_rescan),
                             static_cast<QWidget*>(_exportNotesButton), static_cast<QWidget*>(_filters)}) {
      control->setEnabled(false);
    }
    _folders->clear();
    _showStatus(failure);
    return;
  }

  // The scanner gets the database path rather than _library because its thread opens its own
  // connection.
  _scanner = new LibraryScanner(databasePath, this);
  connect(_scanner, &LibraryScanner::progressed, _scanBar, &LibraryScanBar::showProgress);
  connect(_scanner, &LibraryScanner::finished, this, &LibraryWindow::_finishScan);
  // Cancelling only raises the scanner's flag. The bar keeps saying "Cancelando" until finished
  // arrives and _finishScan hides it.
  connect(_scanBar, &LibraryScanBar::cancelRequested, this, [this] {
    _scanner->cancel();
    _scanBar->showCancelling();
  });
  _queryDelay->setSingleShot(true);
  _queryDelay->setInterval(kQueryDelayMs);
  connect(_queryDelay, &QTimer::timeout, this, &LibraryWindow::_reload);
  // qOverload<> selects QTimer's no-argument start. Calling it again while the timer runs restarts
  // the interval, which is what debounces typing.
  connect(_filters, &LibraryFilterBar::changed, _queryDelay, qOverload<>(&QTimer::start));
  connect(_addFolder, &QPushButton::clicked, this, &LibraryWindow::_chooseFolder);
  connect(_rescan, &QPushButton::clicked, this, &LibraryWindow::scan);
  connect(_exportNotesButton, &QPushButton::clicked, this, &LibraryWindow::_chooseNotesFile);
  connect(_table, &QTableView::activated, this, &LibraryWindow::_open);
  connect(_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &LibraryWindow::_showCurrentNote);
  connect(_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &LibraryWindow::_showCompareState);
  connect(_compare, &QPushButton::clicked, this, &LibraryWindow::_compareSelection);
  connect(_note, &QLineEdit::editingFinished, this, &LibraryWindow::_saveNote);
  connect(_saveNoteButton, &QPushButton::clicked, this, &LibraryWindow::_saveNote);
  connect(_trend, &FlightTrendChart::entryClicked, this, &LibraryWindow::_selectEntry);
  // The combo's items were added in kTrendFigures order in _buildLayout, so item i stands for
  // kTrendFigures[i].
  connect(_figureChoice, &QComboBox::currentIndexChanged, this,
          [this](int index) { _trend->setFigure(kTrendFigures.at(static_cast<std::size_t>(index))); });
  // Fills the table and chart before the window is first shown. The scan itself waits for
  // showEvent.
  _reload();
}

LibraryWindow::~LibraryWindow() = default;

namespace {

// The selected rows, top to bottom as the table shows them.
std::vector<int> selectedRows(const QTableView& table) {
  std::vector<int> rows;
  for (const QModelIndex& index : table.selectionModel()->selectedRows()) rows.push_back(index.row());
  // selectedRows() lists rows in the order they were selected. Sorting puts the top row first, and
  // that row is the one the comparison opens as its first flight.
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace

// Compare is enabled for 2 to kMostSessions selected rows when none of them is missing. The
// tooltip explains the first condition that fails, checked in this order: a missing file, too many
// rows, too few rows. For example, one selected row gives fits false and the "de dos a seis" hint.
void LibraryWindow::_showCompareState() {
  const std::vector<int> rows = selectedRows(*_table);
  const bool anyMissing = std::any_of(rows.begin(), rows.end(), [this](int row) { return _model->entry(row).missing; });
  const bool fits = rows.size() >= 2 && rows.size() <= FlightComparison::kMostSessions;
  _compare->setEnabled(fits && !anyMissing);
  if (anyMissing) {
    _compare->setToolTip(
        QStringLiteral("Un vuelo seleccionado no se encuentra en su carpeta y no se puede comparar: "
                       "actualice la biblioteca o quítelo de la selección"));
  } else if (rows.size() > FlightComparison::kMostSessions) {
    _compare->setToolTip(QStringLiteral("Se comparan como mucho seis vuelos: seleccione menos"));
  } else if (!fits) {
    _compare->setToolTip(QStringLiteral("Seleccione de dos a seis vuelos (Ctrl+clic o Mayús+clic) para compararlos"));
  } else {
    _compare->setToolTip(
        QStringLiteral("Abre el primer vuelo seleccionado en el visualizador y lo compara con los demás"));
  }
}

void LibraryWindow::_compareSelection() {
  // Re-checks the state that _showCompareState computed, so the emitted list always meets the same
  // limits.
  if (!_compare->isEnabled()) {
    return;
  }
  std::vector<SessionReference> sessions;
  for (const int row : selectedRows(*_table)) {
    const LibraryEntry& entry = _model->entry(row);
    // Each session is identified by its file's native path text plus the session id stored in the
    // entry.
    sessions.push_back({.path = pathText(entry.path), .sessionId = entry.session.sessionId});
  }
  emit sessionsCompareRequested(sessions);
}

// Creates and arranges every widget. It runs before the index is opened, so nothing here uses
// _library.
void LibraryWindow::_buildLayout() {
  auto* title = new QLabel(QStringLiteral("Biblioteca de vuelos"), this);
  title->setFont(Theme::headlineSmall());
  _addFolder = makeButton(QStringLiteral("Añadir carpeta..."), ButtonKind::filled, this);
  _addFolder->setObjectName(QStringLiteral("library-add-folder-button"));
  setButtonIcon(_addFolder, IconName::folderOpen);
  _rescan = makeButton(QStringLiteral("Actualizar"), ButtonKind::outlined, this);
  _rescan->setObjectName(QStringLiteral("library-rescan-button"));
  _rescan->setToolTip(QStringLiteral("Vuelve a buscar grabaciones nuevas o cambiadas en las carpetas"));
  setButtonIcon(_rescan, IconName::refresh);
  _exportNotesButton = makeButton(QStringLiteral("Exportar notas"), ButtonKind::outlined, this);
  _exportNotesButton->setObjectName(QStringLiteral("library-export-notes-button"));
  _exportNotesButton->setToolTip(QStringLiteral("Guarda las notas de los vuelos en un archivo CSV"));
  setButtonIcon(_exportNotesButton, IconName::download);
  auto* top = new QHBoxLayout;
  top->setSpacing(8);
  top->addWidget(title);
  top->addStretch(1);
  top->addWidget(_addFolder);
  top->addWidget(_rescan);
  top->addWidget(_exportNotesButton);

  _folders = new QLabel(this);
  _folders->setObjectName(QStringLiteral("library-folders"));
  _folders->setFont(Theme::bodySmall());
  _folders->setProperty("vorqText", QStringLiteral("variant"));
  _folders->setWordWrap(true);
  _folders->setTextInteractionFlags(Qt::TextSelectableByMouse);
  _scanBar = new LibraryScanBar(this);

  auto* filterCard = new Card(this);
  _filters = new LibraryFilterBar(filterCard);
  filterCard->setColumnLayout(12)->addWidget(_filters);

  auto* trendCard = new Card(this);
  trendCard->setObjectName(QStringLiteral("library-trend-card"));
  auto* trendTitle = new QLabel(QStringLiteral("Tendencia por vuelo"), trendCard);
  trendTitle->setFont(Theme::titleSmall());
  _figureChoice = new QComboBox(trendCard);
  _figureChoice->setObjectName(QStringLiteral("library-trend-figure"));
  _figureChoice->setAccessibleName(QStringLiteral("Dato de la tendencia"));
  // The order of these items is what the figure lambda in the constructor relies on.
  for (const TrendFigure figure : kTrendFigures) {
    _figureChoice->addItem(trendFigureTitle(figure));
  }
  _trend = new FlightTrendChart(trendCard);
  auto* trendHeader = new QHBoxLayout;
  trendHeader->addWidget(trendTitle);
  trendHeader->addStretch(1);
  trendHeader->addWidget(_figureChoice);
  QVBoxLayout* trendColumn = trendCard->setColumnLayout(12, 4);
  trendColumn->addLayout(trendHeader);
  trendColumn->addWidget(_trend);

  auto* tableCard = new Card(this);
  _table = new QTableView(tableCard);
  _table->setObjectName(QStringLiteral("library-table"));
  _table->setModel(_model);
  _table->setMinimumHeight(150);
  _table->setSelectionBehavior(QAbstractItemView::SelectRows);
  _table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  _table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  _table->setAlternatingRowColors(true);
  _table->setShowGrid(false);
  _table->setWordWrap(false);
  _table->setTextElideMode(Qt::ElideRight);
  _table->verticalHeader()->hide();
  // Fixed rows: the view never measures ten thousand of them to lay itself out.
  _table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  _table->verticalHeader()->setDefaultSectionSize(30);
  _table->horizontalHeader()->setHighlightSections(false);
  _table->horizontalHeader()->setStretchLastSection(true);
  _table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  for (const auto& [column, width] : kColumnWidths) {
    _table->setColumnWidth(static_cast<int>(column), width);
  }
  // Newest flights first until the user picks another column.
  _table->horizontalHeader()->setSortIndicator(static_cast<int>(LibraryColumn::startedAt), Qt::DescendingOrder);
  // Turning sorting on makes the view call the model's sort with the indicator set just above, so
  // the rows start newest first.
  _table->setSortingEnabled(true);

  _count = new QLabel(tableCard);
  _count->setObjectName(QStringLiteral("library-count"));
  _count->setFont(Theme::bodySmall());
  _count->setProperty("vorqText", QStringLiteral("variant"));
  _note = new QLineEdit(tableCard);
  _note->setObjectName(QStringLiteral("library-note-field"));
  _note->setPlaceholderText(QStringLiteral("Nota del vuelo: hélice, batería, tiempo…"));
  _note->setAccessibleName(QStringLiteral("Nota del vuelo"));
  _note->setMaxLength(kLongestNote);
  _saveNoteButton = makeButton(QStringLiteral("Guardar nota"), ButtonKind::tonal, tableCard);
  _saveNoteButton->setObjectName(QStringLiteral("library-save-note-button"));
  _compare = makeButton(QStringLiteral("Comparar selección"), ButtonKind::outlined, tableCard);
  _compare->setObjectName(QStringLiteral("library-compare-button"));
  // Runs once now so the button starts disabled with its hint. _table and _model already exist,
  // which this call needs.
  _showCompareState();
  auto* noteRow = new QHBoxLayout;
  noteRow->setSpacing(8);
  noteRow->addWidget(_count);
  noteRow->addSpacing(12);
  noteRow->addWidget(_note, 1);
  noteRow->addWidget(_saveNoteButton);
  noteRow->addWidget(_compare);
  QVBoxLayout* tableColumn = tableCard->setColumnLayout(12, 10);
  tableColumn->addWidget(_table, 1);
  tableColumn->addLayout(noteRow);

  _invalid = new InvalidFilesCard(this);
  _status = new QLabel(this);
  _status->setObjectName(QStringLiteral("library-status"));
  _status->setFont(Theme::bodySmall());
  _status->setWordWrap(true);
  _status->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 12, 20, 10);
  column->setSpacing(10);
  column->addLayout(top);
  column->addWidget(_folders);
  column->addWidget(_scanBar);
  column->addWidget(filterCard);
  column->addWidget(trendCard);
  column->addWidget(tableCard, 1);
  column->addWidget(_invalid);
  column->addWidget(_status);
}

// _scanner is null when the index failed to open.
bool LibraryWindow::isScanning() const {
  return _scanner != nullptr && _scanner->isRunning();
}

// Only the first show with an open index does this work, and later shows never rescan. Focus goes
// to the table so the keyboard can move through rows at once. Without folders there is nothing to
// scan.
void LibraryWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Opening the window brings the index up to date: unchanged files are not read again, so
  // this costs little when nothing changed.
  if (!_scannedOnShow && _library) {
    _scannedOnShow = true;
    _table->setFocus();
    if (!_library->folders().empty()) {
      scan();
    }
  }
}

// Each folder gets its own status line. Entries that are not directories are reported and skipped,
// and a folder already in the library is reported as such. A scan is requested even when every
// folder failed.
void LibraryWindow::addFolders(const QStringList& folders) {
  if (!_library) {
    return;
  }
  QStringList messages;
  for (const QString& folder : folders) {
    const QString shown = QDir::toNativeSeparators(folder);
    if (!QFileInfo(folder).isDir()) {
      messages.append(QStringLiteral("No se puede añadir %1: no es una carpeta").arg(shown));
      continue;
    }
    try {
      messages.append((_library->addFolder(pathOf(folder))
                           ? QStringLiteral("Carpeta añadida: %1")
                           : QStringLiteral("La carpeta ya estaba en la biblioteca: %1"))
                          .arg(shown));
    } catch (const LibraryError& error) {
      messages.append(QString::fromUtf8(error.what()));
    }
  }
  _showStatus(messages.join(QLatin1Char('\n')));
  _showFolders();
  scan();
}

// A request made during a scan only sets _scanAgain, so several such requests collapse into one
// follow-up scan.
void LibraryWindow::scan() {
  if (!_library) {
    return;
  }
  if (_scanner->isRunning()) {
    // Folders added meanwhile are scanned as soon as this scan ends.
    _scanAgain = true;
    return;
  }
  // start() cannot refuse here, because the running case has already returned.
  _scanner->start();
  _scanBar->showStarted();
  // Update stays disabled until _finishScan. addFolders can still request scans, which go through
  // _scanAgain.
  _rescan->setEnabled(false);
}

// A failure message replaces the summary. The reload shows whatever the scan wrote, and a
// follow-up scan, if one was requested, starts only after that.
void LibraryWindow::_finishScan(const LibraryScanSummary& summary, const QString& failure) {
  _scanBar->hide();
  _rescan->setEnabled(true);
  _showStatus(failure.isEmpty() ? summaryText(summary) : failure);
  _reload();
  if (_scanAgain) {
    _scanAgain = false;
    scan();
  }
}

void LibraryWindow::_reload() {
  if (!_library) {
    return;
  }
  // The current row's id is recorded before the model is reset, because row numbers change with
  // the new list.
  const QModelIndex current = _table->currentIndex();
  // Index ids start at 1: 0 stands for no current flight.
  const std::int64_t currentId = current.isValid() ? _model->entry(current.row()).id : 0;
  try {
    std::vector<LibraryEntry> entries = _library->sessions(_filters->query());
    // The chart must receive the list before it is moved into the model. Swapping these two lines
    // would hand the chart a moved-from vector.
    _trend->setEntries(entries);
    _model->setEntries(std::move(entries));
    _invalid->setFiles(_library->invalidFiles());
  } catch (const LibraryError& error) {
    // When the query fails, the previous rows, count and selection stay as they were.
    _showStatus(QString::fromUtf8(error.what()));
    return;
  }
  const int rows = _model->rowCount();
  _count->setText(rows == 1 ? QStringLiteral("1 vuelo") : QStringLiteral("%1 vuelos").arg(rows));
  // The flight the user was on stays picked; otherwise the first, so the keyboard has a start.
  const std::optional<int> row = _model->rowOf(currentId);
  // If the current flight is no longer listed, row is nullopt and row 0 becomes current. With no
  // rows nothing becomes current, and _showCurrentNote then disables the note field.
  // ClearAndSelect also drops any multi-row selection.
  if (row || rows > 0) {
    const QModelIndex index = _model->index(row.value_or(0), 0);
    _table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    _table->scrollTo(index);
  }
  _showCurrentNote();
  _showCompareState();
  _showFolders();
}

// With no folders yet, the line asks the user to add one. Otherwise it lists every folder in
// native form.
void LibraryWindow::_showFolders() {
  if (!_library) {
    return;
  }
  QStringList names;
  for (const fs::path& folder : _library->folders()) {
    names.append(pathText(folder));
  }
  _folders->setText(names.isEmpty()
                        ? QStringLiteral("Ninguna carpeta todavía: añada la carpeta donde guarda sus grabaciones.")
                        : QStringLiteral("Carpetas: ") + names.join(QStringLiteral("  ·  ")));
}

// open() shows the dialog without blocking. WA_DeleteOnClose frees it after it closes, and the
// dialog still exists while accepted is emitted, which the lambda relies on.
void LibraryWindow::_chooseFolder() {
  auto* dialog = new QFileDialog(this, QStringLiteral("Añadir carpeta"));
  dialog->setObjectName(QStringLiteral("library-folder-dialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose, true);
  dialog->setFileMode(QFileDialog::Directory);
  dialog->setOption(QFileDialog::ShowDirsOnly, true);
  connect(dialog, &QFileDialog::accepted, this, [this, dialog] { addFolders(dialog->selectedFiles()); });
  dialog->open();
}

void LibraryWindow::_chooseNotesFile() {
  auto* dialog = new QFileDialog(this, QStringLiteral("Exportar notas"));
  dialog->setObjectName(QStringLiteral("library-notes-dialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose, true);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilter(QStringLiteral("CSV (*.csv)"));
  dialog->setDefaultSuffix(QStringLiteral("csv"));
  // The default suffix appends ".csv" when the user types a name without an extension.
  dialog->selectFile(QStringLiteral("notas_biblioteca.csv"));
  connect(dialog, &QFileDialog::accepted, this, [this, dialog] {
    if (!dialog->selectedFiles().isEmpty()) _exportNotes(dialog->selectedFiles().first());
  });
  dialog->open();
}

// The export button is the only route here, and it is connected only when the index is open, so
// _library is set.
void LibraryWindow::_exportNotes(const QString& path) {
  const QString shown = QDir::toNativeSeparators(path);
  std::string csv;
  std::size_t count = 0;
  try {
    const std::vector<LibraryNote> notes = _library->notes();
    count = notes.size();
    csv = libraryNotesCsv(notes);
  } catch (const LibraryError& error) {
    _showStatus(QString::fromUtf8(error.what()));
    return;
  }
  // Written beside the target and renamed into place: a failed export leaves the old file.
  QSaveFile file(path);
  // The write is checked against the full size before commit renames the file into place. Any
  // failed step reports QSaveFile's error string.
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(csv.data(), static_cast<qint64>(csv.size())) != static_cast<qint64>(csv.size()) || !file.commit()) {
    _showStatus(QStringLiteral("No se pudo escribir el archivo %1 (%2)").arg(shown, file.errorString()));
    return;
  }
  // Example: three notes give "3 notas exportadas a …"; one gives "1 nota exportadas a …".
  _showStatus(QStringLiteral("%1 exportadas a %2")
                  .arg(count == 1 ? QStringLiteral("1 nota") : QStringLiteral("%1 notas").arg(count), shown));
}

// The note field follows the current row, not the whole selection. With no current row it is
// cleared and disabled together with its button.
void LibraryWindow::_showCurrentNote() {
  const QModelIndex current = _table->currentIndex();
  const bool one = current.isValid();
  _note->setEnabled(one);
  _saveNoteButton->setEnabled(one);
  _note->setText(one ? QString::fromStdString(_model->entry(current.row()).note) : QString());
}

// Both editingFinished and the button can call this for the same edit, because clicking the button
// takes focus from the field. The second call finds the trimmed text equal to entry.note and
// returns, so the note is stored once. An emptied field stores an empty note.
void LibraryWindow::_saveNote() {
  const QModelIndex current = _table->currentIndex();
  if (!_library || !current.isValid()) {
    return;
  }
  const LibraryEntry& entry = _model->entry(current.row());
  const std::string text = _note->text().trimmed().toStdString();
  if (text == entry.note) {
    return;
  }
  try {
    // false means the id is no longer in the index, for example when a scan removed the session
    // after the list was loaded.
    if (!_library->setNote(entry.id, text)) {
      _showStatus(QStringLiteral("Este vuelo ya no está en la biblioteca: actualícela"));
      return;
    }
  } catch (const LibraryError& error) {
    _showStatus(QString::fromUtf8(error.what()));
    return;
  }
  // The model is updated only after the index has accepted the note, so the table never shows an
  // unsaved note.
  _model->setNote(current.row(), text);
  _showStatus(QStringLiteral("Nota guardada"));
}

void LibraryWindow::_open(const QModelIndex& index) {
  if (!index.isValid()) {
    return;
  }
  const LibraryEntry& entry = _model->entry(index.row());
  emit sessionOpenRequested(pathText(entry.path), QString::fromStdString(entry.session.sessionId));
}

// Called when the chart reports a click. An id the table does not list is ignored. Otherwise that
// row becomes the only selection and is scrolled into view.
void LibraryWindow::_selectEntry(std::int64_t entryId) {
  if (const std::optional<int> row = _model->rowOf(entryId)) {
    const QModelIndex index = _model->index(*row, 0);
    _table->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    _table->scrollTo(index);
  }
}

// One label holds both failures and confirmations. Each message replaces the last one.
void LibraryWindow::_showStatus(const QString& text) {
  _status->setText(text);
}

}  // namespace vorq
