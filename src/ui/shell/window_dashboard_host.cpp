#include "ui/shell/window_dashboard_host.h"

#include <QFileDialog>
#include <utility>

#include "ui/shell/modal_question.h"
#include "ui/shell/notice_area.h"

namespace vorq {

QString nameFilter(const FileTypeFilter& filter) {
  return QStringLiteral("%1 (*.%2)").arg(filter.label, filter.extension);
}

WindowDashboardHost::WindowDashboardHost(QWidget* window) : _window(window), _notices(new NoticeArea(window)) {
  _notices->setObjectName(QStringLiteral("notice-area"));
}

void WindowDashboardHost::showNotice(const DashboardNotice& notice) {
  Notice content{.text = notice.text, .closable = notice.closable};
  if (notice.action) {
    content.actionText = notice.action->label;
    content.action = notice.action->run;
  }
  if (notice.duration) content.duration = *notice.duration;
  _notices->showNotice(std::move(content));
}

void WindowDashboardHost::askQuestion(const DashboardQuestion& question, std::function<void(bool accepted)> answer) {
  const Question content{.title = question.title,
                         .text = question.text,
                         .plainButtonText = question.declineLabel,
                         .filledButtonText = question.acceptLabel};
  ModalQuestion::ask(_window, content, [answer = std::move(answer)](QuestionAnswer given) {
    // Closing the dialog without choosing counts as the plain answer.
    answer(given == QuestionAnswer::filled);
  });
}

void WindowDashboardHost::chooseSavePath(const QString& suggestedName, const FileTypeFilter& filter,
                                         std::function<void(std::optional<QString> path)> chosen) {
  auto* dialog = new QFileDialog(_window);
  dialog->setObjectName(QStringLiteral("save-session-dialog"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setNameFilter(nameFilter(filter));
  // The file is written to exactly the path the user confirms: no extension is added.
  dialog->selectFile(suggestedName);
  _openFileDialog(dialog, std::move(chosen));
}

void WindowDashboardHost::chooseOpenPath(const FileTypeFilter& filter,
                                         std::function<void(std::optional<QString> path)> chosen) {
  auto* dialog = new QFileDialog(_window);
  dialog->setObjectName(QStringLiteral("open-vorq-file-dialog"));
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilter(nameFilter(filter));
  _openFileDialog(dialog, std::move(chosen));
}

void WindowDashboardHost::_openFileDialog(QFileDialog* dialog,
                                          std::function<void(std::optional<QString> path)> chosen) {
  dialog->setAttribute(Qt::WA_DeleteOnClose, true);
  // finished() comes once, whether the user confirmed or cancelled; a dialog destroyed with
  // its window answers nothing, and the controller it would answer is gone with it.
  QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, chosen = std::move(chosen)](int result) {
    const QStringList files = dialog->selectedFiles();
    if (result == QDialog::Accepted && !files.isEmpty()) {
      chosen(files.first());
    } else {
      chosen(std::nullopt);
    }
  });
  dialog->open();
}

}  // namespace vorq
