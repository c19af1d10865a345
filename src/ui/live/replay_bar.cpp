/*
 * Shows and drives a replay. The constructor builds the heading and the controls, and turns
 * clicks, speed choices and slider moves into signals. render() takes everything it shows from the
 * LiveSession's replay source. The bar keeps one piece of state, _paused, which render() sets and
 * the pause button's handler reads, so the same button asks to resume or to pause depending on the
 * last render.
 */
#include "ui/live/replay_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "dashboard/live_session.h"
#include "ui/theme.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/duration_format.h"

namespace vorq {

QString replaySpeedText(double speed) {
  // 'g' with 3 significant digits drops trailing zeros: 0.25 gives "0.25×" and 1.0 gives "1×".
  return QString::number(speed, 'g', 3) + QStringLiteral("×");
}

ReplayBar::ReplayBar(QWidget* parent)
    : Card(parent),
      _name(new QLabel(this)),
      _time(new QLabel(this)),
      _pauseButton(makeButton(QStringLiteral("Pausa"), ButtonKind::tonal, this)),
      _stepButton(makeButton(QStringLiteral("Paso"), ButtonKind::outlined, this)),
      _speed(new QComboBox(this)),
      _position(new QSlider(Qt::Horizontal, this)) {
  setObjectName(QStringLiteral("replay-bar"));
  _name->setObjectName(QStringLiteral("replay-file-name"));
  _name->setTextFormat(Qt::PlainText);
  _name->setFont(Theme::titleSmall());
  _time->setObjectName(QStringLiteral("replay-time"));
  _time->setFont(Theme::bodyMedium());
  _pauseButton->setObjectName(QStringLiteral("replay-pause-button"));
  setButtonIcon(_pauseButton, IconName::pause);
  _stepButton->setObjectName(QStringLiteral("replay-step-button"));
  _stepButton->setToolTip(QStringLiteral("Reproducir la siguiente muestra"));
  setButtonIcon(_stepButton, IconName::skipNext);
  _speed->setObjectName(QStringLiteral("replay-speed-selector"));
  _speed->setAccessibleName(QStringLiteral("Velocidad de reproducción"));
  // Each item keeps its speed as item data, so render() can find it with findData and the
  // activated handler can read it back.
  for (const double speed : ReplayTelemetrySource::kSpeeds) {
    _speed->addItem(replaySpeedText(speed), speed);
  }
  _position->setObjectName(QStringLiteral("replay-position-slider"));
  _position->setAccessibleName(QStringLiteral("Posición de la reproducción"));
  auto* speedLabel = new QLabel(QStringLiteral("Velocidad"), this);
  speedLabel->setFont(Theme::labelLarge());
  speedLabel->setBuddy(_speed);

  auto* heading = new QHBoxLayout;
  heading->setSpacing(12);
  heading->addWidget(_name, 1);
  heading->addWidget(_time);
  auto* controls = new QHBoxLayout;
  controls->setSpacing(12);
  controls->addWidget(_pauseButton);
  controls->addWidget(_stepButton);
  controls->addWidget(speedLabel);
  controls->addWidget(_speed);
  controls->addWidget(_position, 1);
  QVBoxLayout* column = setColumnLayout(16, 8);
  column->addLayout(heading);
  column->addLayout(controls);

  connect(_pauseButton, &QPushButton::clicked, this, [this] {
    // Decides from the last render rather than from the replay itself, so a click acts on what the
    // button was showing.
    if (_paused) {
      emit resumeRequested();
    } else {
      emit pauseRequested();
    }
  });
  connect(_stepButton, &QPushButton::clicked, this, &ReplayBar::stepRequested);
  // activated is emitted only for a user's choice, so render()'s setCurrentIndex never sends a
  // speed back to the session.
  connect(_speed, &QComboBox::activated, this,
          [this](int index) { emit speedChosen(_speed->itemData(index).toDouble()); });
  // Only the user's moves seek: render() sets the value with signals blocked.
  connect(_position, &QSlider::valueChanged, this,
          [this](int value) { emit seekRequested(static_cast<std::size_t>(std::max(value, 0))); });
  // Hidden until a render() finds a replay.
  setVisible(false);
}

void ReplayBar::render(const LiveSession& session) {
  const ReplayTelemetrySource* replay = session.replay();
  setVisible(replay != nullptr);
  // Without a replay the bar only hides; its widgets keep the last replay's texts until the next
  // one is rendered.
  if (replay == nullptr) return;

  const std::vector<TelemetrySample>& samples = replay->recording().samples;
  const std::optional<TelemetrySample>& latest = session.latestSample();
  _name->setText(session.replayName());
  // The elapsed time of the latest sample, over the elapsed time of the recording's last sample.
  _time->setText(formatDuration(latest ? std::optional(latest->elapsed) : std::nullopt) + QStringLiteral(" / ") +
                 formatDuration(samples.back().elapsed));

  // At the end there is nothing to resume; moving the slider back plays again.
  _paused = replay->isPaused() || replay->isFinished();
  _pauseButton->setText(_paused ? QStringLiteral("Reanudar") : QStringLiteral("Pausa"));
  setButtonIcon(_pauseButton, _paused ? IconName::play : IconName::pause);
  // Once finished, the button shows "Reanudar" but is disabled; a step is allowed only while
  // paused and not finished.
  _pauseButton->setEnabled(!replay->isFinished());
  _stepButton->setEnabled(replay->isPaused() && !replay->isFinished());

  const int speedIndex = _speed->findData(replay->speed());
  // A speed missing from the list leaves the selector at its previous choice.
  if (speedIndex >= 0) _speed->setCurrentIndex(speedIndex);

  // The blocker lasts to the end of render(), covering both setRange and setValue, because
  // setRange can clamp the value and emit valueChanged, which would otherwise seek.
  const QSignalBlocker quiet(_position);
  // The range runs from 0 to the sample count, so 500 samples give 501 positions, the last meaning
  // every sample has been played.
  _position->setRange(0, static_cast<int>(samples.size()));
  // While the user drags, the handle stays under the pointer.
  if (!_position->isSliderDown()) _position->setValue(static_cast<int>(replay->playedCount()));
}

}  // namespace vorq
