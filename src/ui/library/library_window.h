#pragma once

#include <QWidget>
#include <filesystem>
#include <memory>

#include "dashboard/flight_comparison.h"
#include "library/library_scan.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTableView;
class QTimer;

// The flight library in a window of its own: the folders of recordings, a scan of them in the
// background with its progress, the filters, a trend of one figure per flight, the table of
// sessions with their notes, and the files that could not be read. The recordings are only
// ever read; notes live in the index alone.

namespace vorq {

class FlightLibrary;
class FlightTrendChart;
class InvalidFilesCard;
class LibraryFilterBar;
class LibraryScanBar;
class LibraryScanner;
class LibraryTableModel;

class LibraryWindow : public QWidget {
  Q_OBJECT

 public:
  // Opens (or makes) the index at `databasePath`. When it cannot be opened the window says why
  // and offers nothing else.
  explicit LibraryWindow(const std::filesystem::path& databasePath, QWidget* parent = nullptr);
  // A scan still running is cancelled; the files already indexed stay.
  ~LibraryWindow() override;

  [[nodiscard]] LibraryTableModel& model() const { return *_model; }
  [[nodiscard]] bool isScanning() const;

  // Adds folders to the library and brings the index up to date with them.
  void addFolders(const QStringList& folders);
  // Brings the index up to date with the library's folders.
  void scan();

 signals:
  // A listed session to show in the main window's viewer.
  void sessionOpenRequested(const QString& path, const QString& sessionId);
  // The selected sessions to compare in the main window's viewer, the first (highest in the
  // table) being the one shown there and compared against.
  void sessionsCompareRequested(const std::vector<vorq::SessionReference>& sessions);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void _buildLayout();
  void _reload();
  void _showFolders();
  void _finishScan(const LibraryScanSummary& summary, const QString& failure);
  void _chooseFolder();
  void _chooseNotesFile();
  void _exportNotes(const QString& path);
  void _showCurrentNote();
  void _saveNote();
  void _open(const QModelIndex& index);
  void _showCompareState();
  void _compareSelection();
  void _selectEntry(std::int64_t entryId);
  void _showStatus(const QString& text);

  std::filesystem::path _databasePath;
  std::unique_ptr<FlightLibrary> _library;
  LibraryScanner* _scanner = nullptr;
  LibraryTableModel* _model;
  // Typing in a filter queries once the user pauses, not on every key.
  QTimer* _queryDelay;
  bool _scanAgain = false;
  bool _scannedOnShow = false;

  QPushButton* _addFolder;
  QPushButton* _rescan;
  QPushButton* _exportNotesButton;
  QLabel* _folders;
  LibraryScanBar* _scanBar;
  LibraryFilterBar* _filters;
  QComboBox* _figureChoice;
  FlightTrendChart* _trend;
  QTableView* _table;
  QLabel* _count;
  QLineEdit* _note;
  QPushButton* _saveNoteButton;
  QPushButton* _compare;
  InvalidFilesCard* _invalid;
  QLabel* _status;
};

}  // namespace vorq
