#pragma once

#include <QDialog>
#include <functional>
#include <optional>
#include <vector>

#include "dashboard/dashboard_host.h"

class QListWidget;
class QPushButton;

// Which session of a file of several to replay: the sessions listed as the viewer's session
// selector names them ("1 · session-0001"), each with its start and duration, the first picked.
// It opens with open() and answers through a callback, so telemetry keeps flowing meanwhile;
// "Cancelar", Escape or closing it answer nothing.

namespace vorq {

class ReplaySessionDialog : public QDialog {
  Q_OBJECT

 public:
  using Answer = std::function<void(std::optional<int> index)>;

  ReplaySessionDialog(const QString& fileName, const std::vector<SessionOption>& sessions, Answer answer,
                      QWidget* parent);

  // Opens the dialog over `parent`; it deletes itself once answered.
  static ReplaySessionDialog* ask(QWidget* parent, const QString& fileName, const std::vector<SessionOption>& sessions,
                                  Answer answer);

  [[nodiscard]] QListWidget* sessionList() const { return _list; }
  [[nodiscard]] QPushButton* playButton() const { return _play; }

  void done(int result) override;

 private:
  Answer _answer;
  QListWidget* _list;
  QPushButton* _play;
  bool _answered = false;
};

// "2 · session-0002 — 05/03/2025 14:07:09 · 00:14.0": the entry of session `index` (from 0).
[[nodiscard]] QString replaySessionEntry(int index, const SessionOption& session);

}  // namespace vorq
