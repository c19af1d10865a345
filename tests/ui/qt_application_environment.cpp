// Widget tests need one QApplication for the whole run. The test executable's main comes from
// gtest_main, so the application is made by a global test environment instead: it exists from
// before the first test until after the last, offscreen unless the caller chose a platform.
// Whatever the toolkit or the program stores with QSettings goes to a scratch folder, never to
// the settings of the user running the tests.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <array>
#include <memory>

#include "ui/theme.h"

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
      QSettings::setPath(format, QSettings::UserScope, _settings.path());
    }
    _application = std::make_unique<QApplication>(_argc, _argv.data());
    // Tests see the widgets as users do: themed, with the embedded font when it is there.
    vorq::applyTheme(*_application);
  }

  void TearDown() override { _application.reset(); }

 private:
  int _argc = 1;
  char _name[9] = "ui_tests";
  std::array<char*, 2> _argv{_name, nullptr};
  QTemporaryDir _settings;
  std::unique_ptr<QApplication> _application;
};

[[maybe_unused]] ::testing::Environment* const kQtApplication =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
