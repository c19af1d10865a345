#include "dashboard/folder_opener.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cstdlib>
#include <optional>
#include <string>

namespace vorq {
namespace {

// With nothing on the search path the file manager cannot start; the user reads in Spanish
// what failed and on which folder before Qt's own words.
TEST(FolderOpenerTest, AFileManagerThatCannotStartIsExplainedInSpanishFirst) {
  const char* path = std::getenv("PATH");
  const std::optional<std::string> savedPath = path != nullptr ? std::optional<std::string>(path) : std::nullopt;
  setenv("PATH", "/nonexistent-vorq-folder", 1);
  const std::optional<QString> error = openFolderInFileManager(QDir::tempPath());
  if (savedPath) {
    setenv("PATH", savedPath->c_str(), 1);
  }
  ASSERT_TRUE(error.has_value());
  const QString start = QStringLiteral("no se pudo iniciar %1 para mostrar %2 (")
                            .arg(fileManagerCommand(QDir::tempPath()).program, QDir::tempPath());
  EXPECT_TRUE(error->startsWith(start)) << error->toStdString();
  EXPECT_TRUE(error->endsWith(QLatin1Char(')'))) << error->toStdString();
}

}  // namespace
}  // namespace vorq
