#pragma once

#include "container/vorq_telemetry_file.h"
#include "ui/widgets/card.h"

// The facts of an opened .vorq file and of the session shown: file name, format version,
// creator, date, duration and sample count, and for a file of several sessions the drop-down
// that picks one.

namespace vorq {

class SessionDropDown;
class ValueCell;

class VorqFileCard : public Card {
  Q_OBJECT

 public:
  explicit VorqFileCard(QWidget* parent = nullptr);

  // Shows `file` with its session `sessionIndex` (which must be in range).
  void showFile(const VorqTelemetryFile& file, int sessionIndex);

  [[nodiscard]] SessionDropDown* sessionDropDown() const { return _sessions; }

 signals:
  // The user picked the session at `index` in the drop-down.
  void sessionChosen(int index);

 private:
  ValueCell* _fileName;
  ValueCell* _formatVersion;
  ValueCell* _createdBy;
  ValueCell* _date;
  ValueCell* _duration;
  ValueCell* _sampleCount;
  SessionDropDown* _sessions;
};

}  // namespace vorq
