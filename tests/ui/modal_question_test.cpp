/*
 * Exercises ModalQuestion, opened by ask() over a shown window: ask() returns the dialog at once,
 * and the callback later receives one QuestionAnswer. The fixture counts the answers and keeps the
 * last one. A QPointer tells when the dialog has deleted itself. The tests check the texts and
 * modality, that each way of closing gives its answer once before the dialog deletes itself, and
 * that destroying the parent window first gives no answer at all.
 */
#include "ui/shell/modal_question.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <optional>

namespace vorq {
namespace {

// Fields in order: title, body text, plain button text, filled button text, as the first test
// compares them.
const Question kNoData{
    QStringLiteral("El ciclo no ha comenzado"),
    QStringLiteral("Han pasado 15 segundos desde que se armó la sesión y el Timer continúa en estado seguro. "
                   "¿Quieres continuar esperando?"),
    QStringLiteral("Parar"),
    QStringLiteral("Continuar"),
};

class ModalQuestionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _window->resize(800, 600);
    _window->show();
    // The callback captures this, so it must not run after the fixture is gone.
    _dialog = ModalQuestion::ask(_window.get(), kNoData, [this](QuestionAnswer answer) {
      ++_answers;
      _lastAnswer = answer;
    });
    // _dialog dangles once the dialog is deleted; the QPointer turns null instead, so only _alive
    // may be checked afterwards.
    _alive = _dialog;
  }

  // Held by unique_ptr so a test can destroy the window partway through.
  std::unique_ptr<QWidget> _window = std::make_unique<QWidget>();
  ModalQuestion* _dialog = nullptr;
  QPointer<ModalQuestion> _alive;  // tells when the dialog has deleted itself
  int _answers = 0;
  std::optional<QuestionAnswer> _lastAnswer;
};

TEST_F(ModalQuestionTest, OpensModallyWithoutBlockingAndShowsTheTexts) {
  // ask() has returned while the question is on screen: nothing waited for the answer.
  EXPECT_TRUE(_dialog->isVisible());
  EXPECT_NE(_dialog->windowModality(), Qt::NonModal);
  EXPECT_EQ(_answers, 0);
  EXPECT_EQ(_dialog->findChild<QLabel*>(QStringLiteral("question-title"))->text(), kNoData.title);
  EXPECT_EQ(_dialog->findChild<QLabel*>(QStringLiteral("question-text"))->text(), kNoData.text);
  EXPECT_EQ(_dialog->plainButton()->text(), QStringLiteral("Parar"));
  EXPECT_EQ(_dialog->filledButton()->text(), QStringLiteral("Continuar"));
  EXPECT_EQ(_dialog->filledButton()->property("vorqButton").toString(), QStringLiteral("filled"));
}

TEST_F(ModalQuestionTest, EachWayOfClosingGivesItsAnswerOnce) {
  struct Case {
    const char* how;
    std::function<void(ModalQuestion&)> close;
    QuestionAnswer expected;
  };
  const QList<Case> cases{
      {"filled button", [](ModalQuestion& d) { QTest::mouseClick(d.filledButton(), Qt::LeftButton); },
       QuestionAnswer::filled},
      {"plain button", [](ModalQuestion& d) { QTest::mouseClick(d.plainButton(), Qt::LeftButton); },
       QuestionAnswer::plain},
      {"Escape", [](ModalQuestion& d) { QTest::keyClick(&d, Qt::Key_Escape); }, QuestionAnswer::dismissed},
      {"window close", [](ModalQuestion& d) { d.close(); }, QuestionAnswer::dismissed},
      {"Enter", [](ModalQuestion& d) { QTest::keyClick(&d, Qt::Key_Return); }, QuestionAnswer::filled},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.how);
    // Each case consumes the dialog, so later cases open a fresh question on the same window.
    if (_alive.isNull()) SetUp();
    _answers = 0;
    _lastAnswer.reset();
    test.close(*_dialog);
    EXPECT_EQ(_answers, 1);
    EXPECT_EQ(_lastAnswer, test.expected);
    // _dialog is still read here because deletion comes only through the event loop, which the
    // wait below runs.
    EXPECT_FALSE(_dialog->isVisible());
    // It deletes itself once answered.
    QTRY_VERIFY_WITH_TIMEOUT(_alive.isNull(), 5000);
    // Deletion itself must not report a second answer, such as dismissed.
    EXPECT_EQ(_answers, 1);
  }
}

TEST_F(ModalQuestionTest, NoAnswerWhenTheWindowGoesAwayFirst) {
  // Qt deletes the child dialog together with its parent, synchronously.
  _window.reset();
  EXPECT_TRUE(_alive.isNull());
  EXPECT_EQ(_answers, 0);
}

}  // namespace
}  // namespace vorq
