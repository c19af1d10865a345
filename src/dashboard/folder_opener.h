#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace vorq {

// A program and its arguments, started directly (no shell ever sees the path).
struct FileManagerCommand {
  QString program;
  QStringList arguments;
};

// The command that shows `folder` in this platform's file manager.
FileManagerCommand fileManagerCommand(const QString& folder);

// Starts the file manager on `folder` without waiting for it. Returns the error's text when it
// could not be started.
std::optional<QString> openFolderInFileManager(const QString& folder);

}  // namespace vorq
