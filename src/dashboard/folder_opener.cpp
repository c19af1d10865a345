#include "dashboard/folder_opener.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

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

QString fileManagerFailure(const FileManagerCommand& command) {
  if (QStandardPaths::findExecutable(command.program).isEmpty()) {
    return QStringLiteral("no se encontró el programa %1 en este equipo").arg(command.program);
  }
  return QStringLiteral("no se pudo iniciar el programa %1").arg(command.program);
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
    return fileManagerFailure(command);
  }
  return std::nullopt;
}

QString folderNotShownNotice(const QString& savedFile, const QString& reason) {
  const QFileInfo file(savedFile);
  return QStringLiteral("No se pudo abrir la carpeta %1 (%2); el archivo está en %3")
      .arg(QDir::toNativeSeparators(file.absolutePath()), reason, QDir::toNativeSeparators(file.absoluteFilePath()));
}

}  // namespace vorq
