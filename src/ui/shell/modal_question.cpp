#include "ui/shell/modal_question.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "ui/theme.h"
#include "ui/widgets/buttons.h"

namespace vorq {

ModalQuestion::ModalQuestion(const Question& question, AnswerCallback onAnswer, QWidget* parent)
    : QDialog(parent),
      _onAnswer(std::move(onAnswer)),
      _plainButton(makeButton(question.plainButtonText, ButtonKind::text, this)),
      _filledButton(makeButton(question.filledButtonText, ButtonKind::filled, this)) {
  setWindowTitle(question.title);
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setAttribute(Qt::WA_StyledBackground, true);
  // A fixed width lets the wrapped text decide the height, at any scale factor.
  setFixedWidth(440);

  auto* title = new QLabel(question.title, this);
  title->setObjectName(QStringLiteral("question-title"));
  title->setFont(Theme::titleLarge());
  title->setTextFormat(Qt::PlainText);
  title->setWordWrap(true);
  auto* text = new QLabel(question.text, this);
  text->setObjectName(QStringLiteral("question-text"));
  text->setFont(Theme::bodyMedium());
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  text->setProperty("vorqText", QStringLiteral("variant"));

  _plainButton->setObjectName(QStringLiteral("question-plain-button"));
  _filledButton->setObjectName(QStringLiteral("question-filled-button"));
  // Enter gives the emphasised answer, as the emphasis suggests.
  _filledButton->setDefault(true);
  connect(_plainButton, &QPushButton::clicked, this, [this] {
    _answer = QuestionAnswer::plain;
    reject();
  });
  connect(_filledButton, &QPushButton::clicked, this, [this] {
    _answer = QuestionAnswer::filled;
    accept();
  });

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  if (!question.asideButtonText.isEmpty()) {
    _asideButton = makeButton(question.asideButtonText, ButtonKind::text, this);
    _asideButton->setObjectName(QStringLiteral("question-aside-button"));
    connect(_asideButton, &QPushButton::clicked, this, [this] {
      _answer = QuestionAnswer::aside;
      reject();
    });
    buttons->addWidget(_asideButton);
  }
  buttons->addStretch(1);
  buttons->addWidget(_plainButton);
  buttons->addWidget(_filledButton);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 20);
  column->setSpacing(16);
  column->addWidget(title);
  column->addWidget(text);
  column->addSpacing(8);
  column->addLayout(buttons);
  setAccessibleName(question.title);
  setAccessibleDescription(question.text);
}

ModalQuestion* ModalQuestion::ask(QWidget* parent, const Question& question, AnswerCallback onAnswer) {
  auto* dialog = new ModalQuestion(question, std::move(onAnswer), parent);
  dialog->setAttribute(Qt::WA_DeleteOnClose, true);
  dialog->open();
  // Once shown and styled, the dialog takes the height its wrapped text needs at its fixed
  // width: a window's layout does not ask its labels for that by itself, and a long text (a list
  // of recordings) would otherwise be cut.
  dialog->setMinimumHeight(dialog->layout()->totalHeightForWidth(dialog->width()));
  return dialog;
}

void ModalQuestion::done(int result) {
  if (!_answered) {
    _answered = true;
    QDialog::done(result);
    // Answer after closing, so whatever the answer starts (another dialog) finds none open.
    if (_onAnswer) _onAnswer(_answer);
    return;
  }
  QDialog::done(result);
}

}  // namespace vorq
