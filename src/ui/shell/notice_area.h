#pragma once

#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

// Transient notices at the bottom of a window, like a snackbar: one at a time, centred above
// the bottom edge, gone after their duration or when closed. A newer notice replaces the one on
// screen at once (and restarts the clock), so the latest message is always the one shown.

namespace vorq {

struct Notice {
  static constexpr std::chrono::milliseconds kDefaultDuration{4000};

  QString text{};
  QString actionText{};            // empty: no action button
  std::function<void()> action{};  // run after the notice closes, when its action button is pressed
  bool closable = false;           // show a close button
  // How long the notice stays; zero or less keeps it until it is closed or replaced.
  std::chrono::milliseconds duration = kDefaultDuration;
};

class NoticeArea : public QWidget {
  Q_OBJECT

 public:
  // Overlays the bottom of `window` and follows its size.
  explicit NoticeArea(QWidget* window);

  void showNotice(Notice notice);
  void showNotice(const QString& text) { showNotice(Notice{.text = text}); }
  // Closes the notice on screen, if any, without running its action.
  void dismiss();

  [[nodiscard]] bool hasNotice() const { return _showing; }
  [[nodiscard]] QString currentText() const;
  // The duration the current notice was shown with (zero when none is shown).
  [[nodiscard]] std::chrono::milliseconds currentDuration() const;

 signals:
  void noticeShown(const QString& text);
  void noticeDismissed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  [[nodiscard]] int _preferredWidth() const;
  void _place();
  void _runAction();

  QWidget* _window;
  QFrame* _frame;
  QLabel* _text;
  QPushButton* _actionButton;
  QToolButton* _closeButton;
  QTimer* _timer;
  std::function<void()> _action;
  std::chrono::milliseconds _duration{0};
  bool _showing = false;
};

}  // namespace vorq
