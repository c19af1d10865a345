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

// Why `command` could not be started, in Spanish: the operating system's own words (English,
// and about a system call) mean nothing to the user, so they never reach the screen.
[[nodiscard]] QString fileManagerFailure(const FileManagerCommand& command);

// Starts the file manager on `folder` without waiting for it. Returns, in Spanish, why it could
// not be started.
std::optional<QString> openFolderInFileManager(const QString& folder);

// The notice for a folder that could not be shown: which folder, why, and where the saved file
// is, so the user can still find it by hand.
[[nodiscard]] QString folderNotShownNotice(const QString& savedFile, const QString& reason);

}  // namespace vorq
