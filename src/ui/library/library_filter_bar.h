#pragma once

#include <QWidget>

#include "library/library_query.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QSpinBox;

// The library's filters in one row that wraps: a date range, the device, a text searched in
// file names and notes, "solo con fallos", "solo con saturación" and a target RPM range. Every
// change is reported at once, typing included; the window decides how soon to query.

namespace vorq {

class LibraryFilterBar : public QWidget {
  Q_OBJECT

 public:
  explicit LibraryFilterBar(QWidget* parent = nullptr);

  // The query the filters describe. Dates are whole local days, both ends included; a target
  // RPM limit of 0 means no limit.
  [[nodiscard]] LibraryQuery query() const;

 signals:
  void changed();

 private:
  QCheckBox* _fromEnabled;
  QDateEdit* _from;
  QCheckBox* _toEnabled;
  QDateEdit* _to;
  QLineEdit* _device;
  QLineEdit* _text;
  QCheckBox* _onlyFaults;
  QCheckBox* _onlySaturation;
  QSpinBox* _minRpm;
  QSpinBox* _maxRpm;
};

}  // namespace vorq
