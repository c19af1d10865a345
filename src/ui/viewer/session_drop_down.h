#pragma once

#include <QWidget>

#include "container/vorq_telemetry_file.h"

class QComboBox;
class QLabel;

// The viewer's choice of session within a file of several: a compact drop-down labelled
// "Sesión" whose entries read "1 · session-0001", "2 · …" in file order. The screen sets the
// entries and the selection from the controller's state; only a user's pick is reported.

namespace vorq {

class SessionDropDown : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 210;

  explicit SessionDropDown(QWidget* parent = nullptr);

  // One entry per session of `file`, in order.
  void setSessions(const VorqTelemetryFile& file);
  // Shows the entry of `index` as selected without emitting sessionChosen.
  void setSelectedIndex(int index);

  [[nodiscard]] int count() const;
  [[nodiscard]] int selectedIndex() const;
  [[nodiscard]] QString entryText(int index) const;
  [[nodiscard]] QComboBox* comboBox() const { return _entries; }

 signals:
  void sessionChosen(int index);

 private:
  QLabel* _label;
  QComboBox* _entries;
};

}  // namespace vorq
