#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QPushButton;

// A modal question with two answers: a plain text button and an emphasised (filled) one, and
// when asked for a third, a plain button set apart on the left (a way out such as "Cancelar"). It
// opens with open() and returns at once; the answer comes back through a callback, never a
// nested event loop, so telemetry keeps flowing while the question waits. Clicking outside it
// does nothing; Escape or the window's close button count as no answer.

namespace vorq {

enum class QuestionAnswer {
  plain,      // the plain text button
  filled,     // the filled button
  aside,      // the third button, on the left
  dismissed,  // closed without an answer
};

struct Question {
  QString title{};
  QString text{};
  QString plainButtonText{};
  QString filledButtonText{};
  // Empty: no third button.
  QString asideButtonText{};
};

class ModalQuestion : public QDialog {
  Q_OBJECT

 public:
  using AnswerCallback = std::function<void(QuestionAnswer)>;

  // The callback runs exactly once when the dialog closes; not at all if the dialog is destroyed
  // while still open (for instance with its parent window), since its asker may be gone too.
  ModalQuestion(const Question& question, AnswerCallback onAnswer, QWidget* parent);

  // Opens a question over `parent` and returns the dialog, which deletes itself once answered.
  static ModalQuestion* ask(QWidget* parent, const Question& question, AnswerCallback onAnswer);

  [[nodiscard]] QPushButton* plainButton() const { return _plainButton; }
  [[nodiscard]] QPushButton* filledButton() const { return _filledButton; }
  // Null without a third button.
  [[nodiscard]] QPushButton* asideButton() const { return _asideButton; }

  void done(int result) override;

 private:
  AnswerCallback _onAnswer;
  QuestionAnswer _answer = QuestionAnswer::dismissed;
  bool _answered = false;
  QPushButton* _plainButton;
  QPushButton* _filledButton;
  QPushButton* _asideButton = nullptr;
};

}  // namespace vorq
