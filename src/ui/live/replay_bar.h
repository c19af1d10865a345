#pragma once

#include <QString>
#include <cstddef>

#include "ui/widgets/card.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

// The controls of a replay, shown under the connection bar only while a saved session is played:
// the file's name and the time reached, pause and resume, one step forward while paused, the
// speed and a slider over the whole recording that moves the replay to any sample.

namespace vorq {

class LiveSession;

// "0.25×", "1×", "10×": the way the speed selector names a speed.
[[nodiscard]] QString replaySpeedText(double speed);

class ReplayBar : public Card {
  Q_OBJECT

 public:
  explicit ReplayBar(QWidget* parent = nullptr);

  // Shows the session's replay, or hides the bar when there is none. Emits nothing.
  void render(const LiveSession& session);

 signals:
  void pauseRequested();
  void resumeRequested();
  void stepRequested();
  void speedChosen(double speed);
  // The replay goes on from sample `index`.
  void seekRequested(std::size_t index);

 private:
  QLabel* _name;
  QLabel* _time;
  QPushButton* _pauseButton;
  QPushButton* _stepButton;
  QComboBox* _speed;
  QSlider* _position;
  bool _paused = false;
};

}  // namespace vorq
