/*
 * Asks, before a recording would be lost, whether to save, discard or cancel, and runs the
 * caller's step only after a save that succeeds or after a discard.
 */
#include "ui/shell/unsaved_recording_question.h"

#include <QPointer>
#include <utility>

#include "dashboard/live_session.h"
#include "ui/shell/modal_question.h"

namespace vorq {

void guardUnsavedRecording(QWidget* parent, LiveSession& live, RecordingLoss loss, std::function<void()> proceed) {
  if (!live.hasUnsavedSamples()) {
    proceed();
    return;
  }
  const bool quitting = loss == RecordingLoss::quitting;
  const Question question{
      .title = QStringLiteral("Hay una sesión grabada sin guardar"),
      .text = quitting ? QStringLiteral("Si sales sin guardar, la grabación se perderá.")
                       : QStringLiteral("Si continúas sin guardar, la grabación se perderá."),
      .plainButtonText = quitting ? QStringLiteral("Salir sin guardar") : QStringLiteral("Descartar"),
      .filledButtonText = QStringLiteral("Guardar"),
      .asideButtonText = QStringLiteral("Cancelar"),
  };
  // The session may be destroyed while the question is open; the guard then makes the late answer
  // do nothing.
  QPointer<LiveSession> session(&live);
  ModalQuestion::ask(parent, question, [session, proceed = std::move(proceed)](QuestionAnswer answer) {
    if (session == nullptr) {
      return;
    }
    switch (answer) {
      case QuestionAnswer::filled:
        // When the export reports false, proceed never runs and the recording stays as it was.
        session->exportSession([proceed](bool saved) {
          if (saved) {
            proceed();
          }
        });
        return;
      case QuestionAnswer::plain:
        session->discardRecording();
        proceed();
        return;
      case QuestionAnswer::aside:
      // Cancelling and closing the dialog both leave the recording and skip proceed.
      case QuestionAnswer::dismissed: return;
    }
  });
}

}  // namespace vorq
