#include "dashboard/folder_opener.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <optional>
#include <string>

namespace vorq {
namespace {

// With nothing on the search path the file manager cannot start; the user reads in Spanish
// what failed, and the system's words (in English) stay out of it.
TEST(FolderOpenerTest, AFileManagerThatCannotStartIsExplainedInSpanish) {
  const char* path = std::getenv("PATH");
  const std::optional<std::string> savedPath = path != nullptr ? std::optional<std::string>(path) : std::nullopt;
  setenv("PATH", "/nonexistent-vorq-folder", 1);
  const std::optional<QString> error = openFolderInFileManager(QDir::tempPath());
  if (savedPath) {
    setenv("PATH", savedPath->c_str(), 1);
  }
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(
      *error,
      QStringLiteral("no se encontró el programa %1 en este equipo").arg(fileManagerCommand(QDir::tempPath()).program));
}

}  // namespace
}  // namespace vorq
