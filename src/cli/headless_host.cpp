#include "cli/headless_host.h"

namespace vorq::cli {

void HeadlessHost::showNotice(const DashboardNotice& notice) {
  if (onNotice) {
    onNotice(notice);
  }
}

void HeadlessHost::askQuestion(const DashboardQuestion& question, std::function<void(bool)> answer) {
  if (onQuestion) {
    onQuestion(question.text);
  }
  // Nobody is there to answer: the recording was asked for, so keep waiting for the timer.
  answer(true);
}

void HeadlessHost::chooseSavePath(const QString&, const FileTypeFilter&,
                                  std::function<void(std::optional<QString>)> chosen) {
  chosen(std::nullopt);
}

void HeadlessHost::chooseOpenPath(const FileTypeFilter&, std::function<void(std::optional<QString>)> chosen) {
  chosen(std::nullopt);
}

std::optional<QString> HeadlessHost::openFolder(const QString&) {
  // There is no desktop to show a folder on.
  return std::nullopt;
}

}  // namespace vorq::cli
