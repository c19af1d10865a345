#pragma once

#include <QStringList>
#include <optional>

#include "dashboard/dashboard_choices.h"
#include "ui/widgets/card.h"

class QComboBox;
class QLabel;
class QToolButton;
class QWidget;

// The source picker: a segmented control for the kind and, for the serial kind, the port
// drop-down with its refresh button. Everything in it is disabled while the source runs, since
// changing either replaces the source. Its parts wrap onto further lines when narrow.

namespace vorq {

class SegmentedControl;

// The drop-down's entries: each name once, in plain character order (COM10 before COM3).
[[nodiscard]] QStringList portEntries(const QStringList& ports);

class SourceSelector : public Card {
  Q_OBJECT

 public:
  explicit SourceSelector(QWidget* parent = nullptr);

  // Shows the given state without emitting anything.
  void render(SourceKind kind, const QStringList& ports, const std::optional<QString>& selectedPort, bool running);

 signals:
  void sourceChosen(SourceKind kind);
  void portChosen(const QString& port);
  void refreshRequested();

 private:
  SegmentedControl* _kinds;
  QWidget* _portGroup;
  QComboBox* _ports;
  QToolButton* _refreshButton;
  QLabel* _noPorts;
  QStringList _shownEntries;
};

}  // namespace vorq
