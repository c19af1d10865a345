/*
 * Maps the controller's requests onto widgets: notices go to a NoticeArea child of the window,
 * yes/no questions to ModalQuestion, session choices to ReplaySessionDialog, and both file dialogs
 * through _openFileDialog. That helper sizes the dialog to the screen, opens it without blocking
 * and, when a file is accepted, stores that file's folder in the preferences before answering.
 */
#include "ui/shell/window_dashboard_host.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>
#include <algorithm>
#include <utility>

#include "ui/live/replay_session_dialog.h"
#include "ui/shell/modal_question.h"
#include "ui/shell/notice_area.h"

namespace vorq {

QString nameFilter(const FileTypeFilter& filter) {
  return QStringLiteral("%1 (*.%2)").arg(filter.label, filter.extension);
}

// On a 1920 x 1080 free area the bound is 1728 x 972, so the dialog keeps 960 x 640; on 1024 x 600
// the bound is 921 x 540 after integer division, and that becomes the size.
QSize fileDialogSize(const QSize& available) {
  const QSize comfortable(960, 640);
  // Never more than nine tenths of the screen, so the dialog's own frame stays on it.
  return comfortable.boundedTo(QSize(available.width() * 9 / 10, available.height() * 9 / 10));
}

// The notice area is a child of the window, so Qt deletes it with the window; the host never
// deletes it.
WindowDashboardHost::WindowDashboardHost(QWidget* window, UserPreferences* preferences)
    : _window(window), _preferences(preferences), _notices(new NoticeArea(window)) {
  _notices->setObjectName(QStringLiteral("notice-area"));
}

void WindowDashboardHost::showNotice(const DashboardNotice& notice) {
  Notice content{.text = notice.text, .closable = notice.closable};
  if (notice.action) {
    content.actionText = notice.action->label;
    content.action = notice.action->run;
  }
  // Without a duration the notice keeps NoticeArea's own default.
  if (notice.duration) content.duration = *notice.duration;
  _notices->showNotice(std::move(content));
}

void WindowDashboardHost::askQuestion(const DashboardQuestion& question, std::function<void(bool accepted)> answer) {
  const Question content{.title = question.title,
                         .text = question.text,
                         .plainButtonText = question.declineLabel,
                         .filledButtonText = question.acceptLabel};
  // Only the filled button accepts; the plain button, any other answer and dismissal all report
  // false.
  ModalQuestion::ask(_window, content, [answer = std::move(answer)](QuestionAnswer given) {
    // Closing the dialog without choosing counts as the plain answer.
    answer(given == QuestionAnswer::filled);
  });
}

void WindowDashboardHost::chooseSessionToReplay(const QString& fileName, const std::vector<SessionOption>& sessions,
                                                std::function<void(std::optional<int> index)> chosen) {
  // The replay dialog takes the window and the callback unchanged.
  ReplaySessionDialog::ask(_window, fileName, sessions, std::move(chosen));
}

void WindowDashboardHost::chooseSavePath(const QString& suggestedName, const FileTypeFilter& filter,
                                         std::function<void(std::optional<QString> path)> chosen) {
  auto* dialog = new QFileDialog(_window);
  dialog->setObjectName(QStringLiteral("save-session-dialog"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilter(nameFilter(filter));
  if (_preferences != nullptr) {
    const QString folder = _preferences->lastFolder(FileDialogPurpose::save);
    // A remembered folder that no longer exists as a directory is ignored, and the dialog starts
    // where the toolkit chooses.
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) dialog->setDirectory(folder);
  }
  // The file is written to exactly the path the user confirms: no extension is added.
  dialog->selectFile(suggestedName);
  _openFileDialog(dialog, FileDialogPurpose::save, std::move(chosen));
}

void WindowDashboardHost::chooseOpenPath(const FileTypeFilter& filter,
                                         std::function<void(std::optional<QString> path)> chosen) {
  auto* dialog = new QFileDialog(_window);
  dialog->setObjectName(QStringLiteral("open-vorq-file-dialog"));
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilter(nameFilter(filter));
  if (_preferences != nullptr) {
    const QString folder = _preferences->lastFolder(FileDialogPurpose::open);
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) dialog->setDirectory(folder);
  }
  _openFileDialog(dialog, FileDialogPurpose::open, std::move(chosen));
}

void WindowDashboardHost::_openFileDialog(QFileDialog* dialog, FileDialogPurpose purpose,
                                          std::function<void(std::optional<QString> path)> chosen) {
  // Deleting on close frees each dialog after its single answer, since nothing else holds the
  // pointer.
  dialog->setAttribute(Qt::WA_DeleteOnClose, true);
  // The toolkit's own dialog opens small enough to cut names and sizes short.
  if (const QScreen* screen = _window->screen()) dialog->resize(fileDialogSize(screen->availableSize()));
  // finished() comes once, whether the user confirmed or cancelled; a dialog destroyed with
  // its window answers nothing, and the controller it would answer is gone with it.
  QObject::connect(dialog, &QFileDialog::finished, dialog,
                   [dialog, purpose, preferences = _preferences, chosen = std::move(chosen)](int result) {
                     // Only the first selected file is used; both ExistingFile and AnyFile modes
                     // let the user pick one.
                     const QStringList files = dialog->selectedFiles();
                     if (result == QDialog::Accepted && !files.isEmpty()) {
                       // Without preferences the path still reaches chosen; only the folder goes
                       // unremembered.
                       if (preferences != nullptr)
                         preferences->setLastFolder(purpose, QFileInfo(files.first()).absolutePath());
                       chosen(files.first());
                     } else {
                       chosen(std::nullopt);
                     }
                   });
  // open() shows the dialog window-modal and returns at once, so the caller hears back only
  // through chosen.
  dialog->open();
}

}  // namespace vorq
