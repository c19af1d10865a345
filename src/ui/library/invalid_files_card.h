#pragma once

#include <vector>

#include "library/flight_library.h"
#include "ui/widgets/card.h"

class QLabel;
class QTreeWidget;

// The recordings the library could not read, each with its Spanish reason: listed under the
// table rather than left out, so a user sees which files to look at. Hidden while there are
// none.

namespace vorq {

class InvalidFilesCard : public Card {
  Q_OBJECT

 public:
  explicit InvalidFilesCard(QWidget* parent = nullptr);

  void setFiles(const std::vector<InvalidLibraryFile>& files);
  [[nodiscard]] QTreeWidget* list() const { return _list; }

 private:
  QLabel* _title;
  QTreeWidget* _list;
};

}  // namespace vorq
