/*
 * Serves the rows of one library query to a table view as LibraryEntry values, formatting each
 * cell through libraryCellText only when the view asks for it. Sorting happens in memory. sort()
 * records the column and order, _sortEntries reorders the vector, and persistent indexes are moved
 * to their entries' new rows by entry id. setEntries applies the remembered sort, so every reload
 * arrives already ordered. setNote patches a single cell after the index has stored the note, so
 * the view is not reset.
 */
#include "ui/library/library_table_model.h"

#include <QDir>
#include <algorithm>
#include <numeric>
#include <unordered_map>

#include "ui/theme.h"

namespace vorq {
namespace {

// Converting through UTF-16 keeps non-ASCII file names intact, and native separators make Windows
// paths show backslashes.
QString pathText(const std::filesystem::path& path) {
  return QDir::toNativeSeparators(QString::fromStdU16String(path.u16string()));
}

// Numeric columns are right-aligned so their digits line up. Both data() and headerData() use
// this, so each header aligns like its cells.
bool isFigure(LibraryColumn column) {
  switch (column) {
    case LibraryColumn::duration:
    case LibraryColumn::targetRpm:
    case LibraryColumn::rmsError:
    case LibraryColumn::within2Percent:
    case LibraryColumn::worstDroop:
    case LibraryColumn::settling:
    case LibraryColumn::saturation:
    case LibraryColumn::linkErrors: return true;
    default: return false;
  }
}

// The file-name tip shows the full path plus one line each for a missing file and for the copy's
// source. Faults and note repeat the full cell text, which the view elides when it is long. Every
// other column gets an empty string, which data() turns into no tooltip.
QString toolTip(const LibraryEntry& entry, LibraryColumn column) {
  switch (column) {
    case LibraryColumn::fileName: {
      QString tip = pathText(entry.path);
      if (entry.missing) {
        tip += QStringLiteral("\nEl archivo ya no está en su carpeta.");
      }
      if (entry.duplicateOf) {
        tip += QStringLiteral("\nCopia de ") + pathText(*entry.duplicateOf);
      }
      return tip;
    }
    case LibraryColumn::faults:
    case LibraryColumn::note: return libraryCellText(entry, column);
    default: return {};
  }
}

}  // namespace

LibraryTableModel::LibraryTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// The whole list is replaced, so a model reset is used instead of row inserts. Sorting happens
// between begin and end, so views never see the rows in unsorted order.
void LibraryTableModel::setEntries(std::vector<LibraryEntry> entries) {
  beginResetModel();
  _entries = std::move(entries);
  _sortEntries();
  endResetModel();
}

// Linear search. Any id that is not listed, including the 0 the window uses for "no current
// flight", gives nullopt.
std::optional<int> LibraryTableModel::rowOf(std::int64_t id) const {
  const auto found = std::find_if(_entries.begin(), _entries.end(), [id](const LibraryEntry& e) { return e.id == id; });
  if (found == _entries.end()) {
    return std::nullopt;
  }
  return static_cast<int>(found - _entries.begin());
}

// Rows out of range are ignored. Only the note cell is reported as changed.
void LibraryTableModel::setNote(int row, const std::string& note) {
  if (row < 0 || row >= rowCount()) {
    return;
  }
  _entries[static_cast<std::size_t>(row)].note = note;
  const QModelIndex cell = index(row, static_cast<int>(LibraryColumn::note));
  emit dataChanged(cell, cell);
}

// A valid parent gets 0 rows and 0 columns, which keeps the model a flat table.
int LibraryTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(_entries.size());
}

int LibraryTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kLibraryColumnCount;
}

QVariant LibraryTableModel::data(const QModelIndex& index, int role) const {
  // Stale indexes that point past the current rows or columns give an empty variant.
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= kLibraryColumnCount) {
    return {};
  }
  const LibraryEntry& entry = _entries[static_cast<std::size_t>(index.row())];
  const auto column = static_cast<LibraryColumn>(index.column());
  switch (role) {
    case Qt::DisplayRole: return libraryCellText(entry, column);
    case Qt::ToolTipRole: {
      const QString tip = toolTip(entry, column);
      // Returning a null QVariant instead of an empty string makes the view show no tooltip at
      // all.
      return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(Qt::AlignVCenter | (isFigure(column) ? Qt::AlignRight : Qt::AlignLeft));
    // The missing check comes first, so a vanished recording with faults is greyed rather than
    // shown in the error colour.
    case Qt::ForegroundRole:
      // A recording that vanished stays listed, greyed, with its note.
      if (entry.missing) {
        return Theme::colors().disabledContent;
      }
      if (column == LibraryColumn::faults && !entry.session.faults.empty()) {
        return Theme::colors().error;
      }
      return {};
    default: return {};
  }
}

// Only horizontal headers get text and alignment.
QVariant LibraryTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kLibraryColumnCount) {
    return {};
  }
  const auto column = static_cast<LibraryColumn>(section);
  if (role == Qt::DisplayRole) {
    return libraryColumnTitle(column);
  }
  if (role == Qt::TextAlignmentRole) {
    return QVariant::fromValue(Qt::AlignVCenter | (isFigure(column) ? Qt::AlignRight : Qt::AlignLeft));
  }
  return {};
}

// The view calls this when a header is clicked, and also once when the window enables sorting.
// That first call carries the header's initial indicator: start time, descending.
void LibraryTableModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= kLibraryColumnCount) {
    return;
  }
  _sortColumn = static_cast<LibraryColumn>(column);
  _sortOrder = order;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  // Row numbers are about to change, so the ids behind the persistent indexes are recorded while
  // the rows are still in their old places.
  const QModelIndexList before = persistentIndexList();
  std::vector<std::int64_t> idsBefore;
  idsBefore.reserve(static_cast<std::size_t>(before.size()));
  for (const QModelIndex& index : before) {
    idsBefore.push_back(_entries[static_cast<std::size_t>(index.row())].id);
  }
  _sortEntries();
  // Selections and the current cell follow their sessions to their new rows.
  std::unordered_map<std::int64_t, int> rows;
  rows.reserve(_entries.size());
  for (std::size_t row = 0; row < _entries.size(); ++row) {
    rows.emplace(_entries[row].id, static_cast<int>(row));
  }
  QModelIndexList after;
  after.reserve(before.size());
  for (qsizetype i = 0; i < before.size(); ++i) {
    // Sorting only permutes the entries, so each recorded id is in the map. Each index keeps its
    // column and moves to its entry's new row.
    after.append(index(rows.at(idsBefore[static_cast<std::size_t>(i)]), before[i].column()));
  }
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Sorts a permutation of positions instead of the entries themselves, so each LibraryEntry is
// moved exactly once. Example: ascending keys [c, a, b] give order [1, 2, 0], and the rebuilt
// vector holds the old entries 1, 2 and 0.
void LibraryTableModel::_sortEntries() {
  // The keys are made once per row, not once per comparison.
  std::vector<LibrarySortValue> keys;
  keys.reserve(_entries.size());
  for (const LibraryEntry& entry : _entries) {
    keys.push_back(librarySortValue(entry, _sortColumn));
  }
  std::vector<std::size_t> order(_entries.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // The direction goes to the comparator rather than reversing a sorted vector, so tied rows keep
  // the index's order in both directions.
  const bool descending = _sortOrder == Qt::DescendingOrder;
  // Stable: sessions with equal values keep the index's order (start, path, session).
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return librarySortsBefore(keys[a], keys[b], descending); });
  std::vector<LibraryEntry> sorted;
  sorted.reserve(_entries.size());
  for (const std::size_t from : order) {
    sorted.push_back(std::move(_entries[from]));
  }
  _entries = std::move(sorted);
}

}  // namespace vorq
