#include "ui/modal_question.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <optional>

namespace vorq {
namespace {

const QuestionContent kNoData{
    QStringLiteral("El ciclo no ha comenzado"),
    QStringLiteral("Han pasado 15 segundos desde que se armó la sesión y el Timer continúa en estado seguro. "
                   "¿Quieres continuar esperando?"),
    QStringLiteral("Parar"),
    QStringLiteral("Continuar"),
};

class ModalQuestionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window->resize(800, 600);
    window->show();
    dialog = ModalQuestion::ask(window.get(), kNoData, [this](QuestionAnswer answer) {
      ++answers;
      lastAnswer = answer;
    });
    alive = dialog;
  }

  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  ModalQuestion* dialog = nullptr;
  QPointer<ModalQuestion> alive;  // tells when the dialog has deleted itself
  int answers = 0;
  std::optional<QuestionAnswer> lastAnswer;
};

TEST_F(ModalQuestionTest, OpensModallyWithoutBlockingAndShowsTheTexts) {
  // ask() has returned while the question is on screen: nothing waited for the answer.
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_NE(dialog->windowModality(), Qt::NonModal);
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("question-title"))->text(), kNoData.title);
  EXPECT_EQ(dialog->findChild<QLabel*>(QStringLiteral("question-text"))->text(), kNoData.text);
  EXPECT_EQ(dialog->plainButton()->text(), QStringLiteral("Parar"));
  EXPECT_EQ(dialog->filledButton()->text(), QStringLiteral("Continuar"));
  EXPECT_EQ(dialog->filledButton()->property("vorqButton").toString(), QStringLiteral("filled"));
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
    if (alive.isNull()) SetUp();
    answers = 0;
    lastAnswer.reset();
    test.close(*dialog);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(lastAnswer, test.expected);
    EXPECT_FALSE(dialog->isVisible());
    // It deletes itself once answered.
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 5000);
    EXPECT_EQ(answers, 1);
  }
}

TEST_F(ModalQuestionTest, NoAnswerWhenTheWindowGoesAwayFirst) {
  window.reset();
  EXPECT_TRUE(alive.isNull());
  EXPECT_EQ(answers, 0);
}

}  // namespace
}  // namespace vorq
