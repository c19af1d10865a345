#pragma once

#include <QAbstractTableModel>
#include <optional>
#include <vector>

#include "library/flight_library.h"
#include "ui/library/library_columns.h"

// The library's sessions as a table: one row per listed session, the columns of
// library_columns.h. It holds the rows one query returned and sorts them itself, in memory, so
// a click on a header re-orders ten thousand rows without asking the index again. Cells are
// formatted only when the view asks for them, that is only for the rows on screen.

namespace vorq {

class LibraryTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit LibraryTableModel(QObject* parent = nullptr);

  // Replaces the rows, kept in the order the user last sorted by.
  void setEntries(std::vector<LibraryEntry> entries);
  [[nodiscard]] const std::vector<LibraryEntry>& entries() const { return _entries; }
  [[nodiscard]] const LibraryEntry& entry(int row) const { return _entries.at(static_cast<std::size_t>(row)); }
  // The row of the session with that index id, if it is listed.
  [[nodiscard]] std::optional<int> rowOf(std::int64_t id) const;
  // Shows a note the index has just stored.
  void setNote(int row, const std::string& note);

  [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void sort(int column, Qt::SortOrder order) override;

 private:
  void _sortEntries();

  std::vector<LibraryEntry> _entries;
  LibraryColumn _sortColumn = LibraryColumn::startedAt;
  Qt::SortOrder _sortOrder = Qt::AscendingOrder;
};

}  // namespace vorq
