/*
 * Reads every recovery journal in a folder, describes each one, and asks through a ModalQuestion
 * whether to recover, discard or keep them. An unreadable journal is still listed, with its error.
 * The answer callback either asks a second question before deleting every journal, or hands the
 * newest readable, non-empty session to the live workspace. "Más tarde" and a dismissal touch
 * nothing. The callback holds guarded pointers and does nothing if the window or the dashboard is
 * gone by then.
 */
#include "ui/shell/recovery_offer.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <optional>
#include <vector>

#include "dashboard/telemetry_dashboard.h"
#include "recovery/recovery_folder.h"
#include "recovery/recovery_journal_reader.h"
#include "ui/shell/modal_question.h"
#include "ui/widgets/duration_format.h"

namespace vorq {
namespace {

// One journal on disk, its parsed session when readable, and the line shown for it.
struct FoundRecording {
  std::filesystem::path journal;
  std::optional<RecoveredSession> session;  // absent: the journal cannot be read
  QString description;
};

// Produces one list line: the local start time, the device name or a placeholder, the length and
// the sample count, joined by middle dots.
QString describe(const RecoveredSession& session) {
  // The UTC start is turned into milliseconds since the epoch and shown in local time.
  const QDateTime start = QDateTime::fromMSecsSinceEpoch(
      std::chrono::duration_cast<std::chrono::milliseconds>(session.startedAtUtc.time_since_epoch()).count());
  const QString device = session.identity && !session.identity->advertisedName.empty()
                             ? QString::fromStdString(session.identity->advertisedName)
                             : QStringLiteral("dispositivo desconocido");
  // The last sample's elapsed time is taken as the length; with no samples it is zero.
  const std::chrono::microseconds length =
      session.samples.empty() ? std::chrono::microseconds{0} : session.samples.back().elapsed;
  return QStringLiteral("%1 · %2 · %3 · %4 muestras")
      .arg(start.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), device, formatDuration(length),
           QString::number(session.samples.size()));
}

std::vector<FoundRecording> findRecordings(const std::filesystem::path& folder) {
  std::vector<FoundRecording> found;
  for (const std::filesystem::path& journal : recoveryJournals(folder)) {
    FoundRecording recording{.journal = journal, .session = std::nullopt, .description = {}};
    // Only RecoveryJournalError is caught here; any other exception leaves findRecordings.
    try {
      recording.session = readRecoveryJournal(journal);
      // describe runs only after a successful read, so the session is set.
      recording.description = describe(*recording.session);
    } catch (const RecoveryJournalError& error) {
      recording.description = QStringLiteral("no se puede recuperar: ") + QString::fromStdString(error.what());
    }
    // Unreadable journals stay in the list, so discarding deletes them too.
    found.push_back(std::move(recording));
  }
  return found;
}

void deleteAll(const std::vector<FoundRecording>& recordings) {
  for (const FoundRecording& recording : recordings) {
    // Each removal ignores its own error, so one failed file does not stop the rest; that file
    // stays on disk.
    std::error_code ignored;
    std::filesystem::remove(recording.journal, ignored);
  }
}

// The list is moved into the callback so it outlives this call. Only "Descartar" deletes;
// "Cancelar", Escape or the close button leave every file.
void confirmDiscarding(QWidget* parent, std::vector<FoundRecording> recordings) {
  const Question question{
      .title = QStringLiteral("¿Descartar las grabaciones sin guardar?"),
      .text = recordings.size() == 1
                  ? QStringLiteral("La grabación se borrará y no se podrá recuperar.")
                  : QStringLiteral("Las %1 grabaciones se borrarán y no se podrán recuperar.").arg(recordings.size()),
      .plainButtonText = QStringLiteral("Cancelar"),
      .filledButtonText = QStringLiteral("Descartar"),
  };
  ModalQuestion::ask(parent, question, [recordings = std::move(recordings)](QuestionAnswer answer) {
    if (answer == QuestionAnswer::filled) {
      deleteAll(recordings);
    }
  });
}

}  // namespace

void offerUnsavedRecordings(QWidget* parent, TelemetryDashboard& dashboard, const std::filesystem::path& folder) {
  // The wait cursor covers the blocking reads and is restored before any return.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<FoundRecording> recordings = findRecordings(folder);
  QGuiApplication::restoreOverrideCursor();
  // With no journals, no question is asked.
  if (recordings.empty()) {
    return;
  }
  // The newest that can be read is the one offered: their names sort by start time.
  std::optional<std::size_t> newest;
  QString list;
  for (std::size_t i = 0; i < recordings.size(); ++i) {
    list += QStringLiteral("\n• ") + recordings[i].description;
    // The last index that passes wins. Example: if journal 2 is unreadable and journal 1 has no
    // samples, newest is 0.
    if (recordings[i].session && !recordings[i].session->samples.empty()) {
      newest = i;
    }
  }
  const Question question{
      .title = QStringLiteral("Grabaciones sin guardar"),
      .text = QStringLiteral("La estación se cerró sin guardar %1:\n%2\n\n«Recuperar» abre la más reciente en la "
                             "telemetría en vivo, lista para guardar.")
                  .arg(recordings.size() == 1 ? QStringLiteral("esta grabación") : QStringLiteral("estas grabaciones"),
                       list),
      .plainButtonText = QStringLiteral("Descartar"),
      .filledButtonText = QStringLiteral("Recuperar"),
      .asideButtonText = QStringLiteral("Más tarde"),
  };
  // QPointer guards are needed because the answer arrives later, from the event loop.
  QPointer<QWidget> window(parent);
  QPointer<TelemetryDashboard> controller(&dashboard);
  ModalQuestion* dialog = ModalQuestion::ask(
      parent, question,
      [window, controller, newest, recordings = std::move(recordings)](QuestionAnswer answer) mutable {
        if (window == nullptr || controller == nullptr) {
          return;
        }
        if (answer == QuestionAnswer::plain) {
          confirmDiscarding(window, std::move(recordings));
        } else if (answer == QuestionAnswer::filled && newest) {
          FoundRecording& chosen = recordings[*newest];
          controller->showLiveTelemetry();
          // The live view is shown first; the session is then moved out together with its journal
          // path.
          controller->live().restoreRecovered(std::move(*chosen.session), chosen.journal);
        }
      });
  dialog->setObjectName(QStringLiteral("recovery-question"));
  // "Recuperar" cannot be pressed when no journal can be restored.
  dialog->filledButton()->setEnabled(newest.has_value());
}

}  // namespace vorq
