/*
 * Lists a file's sessions so the user can pick one to replay, and reports the pick once through
 * the Answer callback. ask() creates the dialog with delete-on-close and shows it with open(),
 * which returns at once. Every way of closing it goes through done(), which calls the callback.
 */
#include "ui/live/replay_session_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/theme.h"
#include "ui/viewer/flight_viewer_format.h"
#include "ui/widgets/buttons.h"
#include "ui/widgets/duration_format.h"

namespace vorq {

QString replaySessionEntry(int index, const SessionOption& session) {
  // .arg(index + 1) fills %1 and numbers the entries from 1. The multi-argument .arg then fills %2
  // to %4 in a single pass, so a % sequence inside the id is not substituted again.
  return QStringLiteral("%1 · %2 — %3 · %4")
      .arg(index + 1)
      .arg(session.id, formatDateTime(session.startedAtUtc), formatDuration(session.duration));
}

ReplaySessionDialog::ReplaySessionDialog(const QString& fileName, const std::vector<SessionOption>& sessions,
                                         Answer answer, QWidget* parent)
    : QDialog(parent),
      _answer(std::move(answer)),
      _list(new QListWidget(this)),
      _play(makeButton(QStringLiteral("Reproducir"), ButtonKind::filled, this)) {
  setObjectName(QStringLiteral("replay-session-dialog"));
  setWindowTitle(QStringLiteral("Reproducir archivo Vorq"));
  setModal(true);
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setAttribute(Qt::WA_StyledBackground, true);
  setFixedWidth(520);

  auto* title = new QLabel(QStringLiteral("¿Qué sesión quiere reproducir?"), this);
  title->setFont(Theme::titleLarge());
  title->setWordWrap(true);
  auto* text =
      new QLabel(QStringLiteral("El archivo %1 contiene %2 sesiones. Se reproducirá la elegida en el espacio en vivo.")
                     .arg(fileName)
                     .arg(sessions.size()),
                 this);
  text->setFont(Theme::bodyMedium());
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  text->setProperty("vorqText", QStringLiteral("variant"));

  _list->setObjectName(QStringLiteral("replay-session-list"));
  _list->setAccessibleName(QStringLiteral("Sesiones del archivo"));
  for (std::size_t i = 0; i < sessions.size(); ++i) {
    _list->addItem(replaySessionEntry(static_cast<int>(i), sessions[i]));
  }
  // The first session starts selected, so the default "Reproducir" button plays it without a
  // click.
  _list->setCurrentRow(0);
  // The height grows by 30 per session, up to 8 sessions: 3 sessions give 98, and 20 give 248 with
  // the list scrolling.
  _list->setMinimumHeight(std::min<int>(static_cast<int>(sessions.size()), 8) * 30 + 8);

  auto* cancel = makeButton(QStringLiteral("Cancelar"), ButtonKind::text, this);
  cancel->setObjectName(QStringLiteral("replay-session-cancel-button"));
  _play->setObjectName(QStringLiteral("replay-session-play-button"));
  _play->setDefault(true);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(_play, &QPushButton::clicked, this, &QDialog::accept);
  // Activating an entry accepts the dialog with that entry as the current row.
  connect(_list, &QListWidget::itemActivated, this, &QDialog::accept);

  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(8);
  buttons->addStretch(1);
  buttons->addWidget(cancel);
  buttons->addWidget(_play);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 20, 24, 16);
  column->setSpacing(12);
  column->addWidget(title);
  column->addWidget(text);
  column->addWidget(_list);
  column->addLayout(buttons);
}

ReplaySessionDialog* ReplaySessionDialog::ask(QWidget* parent, const QString& fileName,
                                              const std::vector<SessionOption>& sessions, Answer answer) {
  auto* dialog = new ReplaySessionDialog(fileName, sessions, std::move(answer), parent);
  // With WA_DeleteOnClose the dialog is freed once it closes, so the returned pointer is usable
  // only until the answer.
  dialog->setAttribute(Qt::WA_DeleteOnClose, true);
  dialog->open();
  return dialog;
}

void ReplaySessionDialog::done(int result) {
  // The base done() closes the dialog and sets its result first; _answered then makes sure the
  // callback runs only once, even if done() is called again.
  QDialog::done(result);
  if (_answered) {
    return;
  }
  _answered = true;
  const int row = _list->currentRow();
  // Accepted with a current row gives that row; a rejection, or no current row, gives nullopt.
  _answer(result == QDialog::Accepted && row >= 0 ? std::optional<int>(row) : std::nullopt);
}

}  // namespace vorq
