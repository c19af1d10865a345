#include "dashboard/folder_opener.h"

#include <QDir>
#include <QProcess>

namespace vorq {

FileManagerCommand fileManagerCommand(const QString& folder) {
  // Absolute, so the argument can never start with a dash and be taken for an option.
  const QString absolute = QDir(folder).absolutePath();
#if defined(Q_OS_WIN)
  return {QStringLiteral("explorer.exe"), {QDir::toNativeSeparators(absolute)}};
#else
  return {QStringLiteral("xdg-open"), {absolute}};
#endif
}

std::optional<QString> openFolderInFileManager(const QString& folder) {
  const FileManagerCommand command = fileManagerCommand(folder);
  QProcess process;
  process.setProgram(command.program);
  process.setArguments(command.arguments);
  // Detached: the file manager lives on after us and we never read its output.
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  if (!process.startDetached()) {
    // The Spanish sentence first; Qt's own words, in English, only follow it.
    return QStringLiteral("no se pudo iniciar %1 para mostrar %2 (%3)")
        .arg(command.program, command.arguments.constFirst(), process.errorString());
  }
  return std::nullopt;
}

}  // namespace vorq
