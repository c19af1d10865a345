// What the station remembers between runs. Every test keeps its settings in a scratch file, so
// the settings of the user running the tests are never read or written.
#include "ui/shell/user_preferences.h"

#include <QFile>
#include <QFileDialog>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <optional>

#include "dashboard_window_fixture.h"
#include "ui/shell/window_dashboard_host.h"

namespace vorq::testing {
namespace {

// Each test gets its own INI file inside a temporary folder. Members are built in declaration
// order: the folder, then the settings that use its path, then the preferences that wrap the
// settings.
class UserPreferencesTest : public ::testing::Test {
 protected:
  QTemporaryDir _folder;
  QSettings _settings{_folder.filePath(QStringLiteral("preferencias.ini")), QSettings::IniFormat};
  UserPreferences _preferences{_settings};
};

TEST_F(UserPreferencesTest, NothingIsRememberedBeforeTheFirstRun) {
  // Absent values come back as nullopt for the optional getters and as an empty string for
  // folders.
  EXPECT_EQ(_preferences.windowGeometry(), std::nullopt);
  EXPECT_EQ(_preferences.audience(), std::nullopt);
  EXPECT_TRUE(_preferences.lastFolder(FileDialogPurpose::open).isEmpty());
  EXPECT_TRUE(_preferences.lastFolder(FileDialogPurpose::save).isEmpty());
}

TEST_F(UserPreferencesTest, WhatIsStoredIsReadBackByTheNextRun) {
  // The geometry is stored as opaque bytes, and after reloading it is compared byte for byte.
  _preferences.setWindowGeometry(QByteArray("\x01\xd9\xd0\xcb", 4));
  _preferences.setAudience(AudienceMode::development);
  _preferences.setLastFolder(FileDialogPurpose::open, QStringLiteral("/datos/vuelos"));
  _preferences.setLastFolder(FileDialogPurpose::save, QStringLiteral("/datos/grabaciones"));
  // sync writes the values to the file, so a second QSettings on the same file reads them as the
  // next run would.
  _settings.sync();

  QSettings again(_settings.fileName(), QSettings::IniFormat);
  // The getters are called on a const UserPreferences, so reading needs no mutable access.
  const UserPreferences nextRun(again);
  EXPECT_EQ(nextRun.windowGeometry(), QByteArray("\x01\xd9\xd0\xcb", 4));
  EXPECT_EQ(nextRun.audience(), AudienceMode::development);
  EXPECT_EQ(nextRun.lastFolder(FileDialogPurpose::open), QStringLiteral("/datos/vuelos"));
  EXPECT_EQ(nextRun.lastFolder(FileDialogPurpose::save), QStringLiteral("/datos/grabaciones"));
}

TEST_F(UserPreferencesTest, EachAudienceLevelIsReadBackAsItselfAndAnUnknownOneAsNothing) {
  for (const AudienceMode level : {AudienceMode::basic, AudienceMode::advanced, AudienceMode::development}) {
    _preferences.setAudience(level);
    EXPECT_EQ(_preferences.audience(), level);
  }
  // Edited by hand, or written by a later version with another level.
  _settings.setValue(QStringLiteral("view/audience"), QStringLiteral("experto"));
  // An unrecognised level yields nullopt, not a default level.
  EXPECT_EQ(_preferences.audience(), std::nullopt);
}

// The real window over scratch preferences: one run closes it, the next opens where it was.
class RememberingWindowTest : public ::testing::Test {
 protected:
  // Each call builds a new window over the same preferences, fake sources and fixed clock, so two
  // calls play the part of two runs.
  std::unique_ptr<TelemetryDashboardWindow> openWindow() {
    return std::make_unique<TelemetryDashboardWindow>(_sources, _clock, &_preferences);
  }

  QTemporaryDir _folder;
  QSettings _settings{_folder.filePath(QStringLiteral("preferencias.ini")), QSettings::IniFormat};
  UserPreferences _preferences{_settings};
  FakeSourceFactory _sources;
  FixedClock _clock;
};

TEST_F(RememberingWindowTest, TheNextRunOpensWithTheSizePlaceAndAudienceOfTheLast) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  QRect closedAt;
  {
    auto window = openWindow();
    // showWhereRemembered runs first, as on a real start. showNormal then leaves any maximised
    // state before the explicit geometry is set.
    window->showWhereRemembered();
    window->showNormal();
    window->setGeometry(QRect(available.topLeft() + QPoint(40, 30), QSize(640, 560)));
    window->dashboard().setAudienceMode(AudienceMode::advanced);
    // The window system may apply the new size later, so the test waits for it and reports the
    // actual size and maximised state on failure.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == QSize(640, 560); }, 2000))
        << window->width() << "x" << window->height() << " " << window->isMaximized();
    // The geometry is recorded after the window system has settled, since that is what the next
    // run must reproduce.
    closedAt = window->geometry();
    // The window is closed and then destroyed at the end of this block, before the second window
    // opens.
    window->close();
  }

  auto window = openWindow();
  // The audience is already restored before the window is shown.
  EXPECT_EQ(window->dashboard().audienceMode(), AudienceMode::advanced);
  window->showWhereRemembered();
  EXPECT_FALSE(window->isMaximized());
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->geometry() == closedAt; }, 2000))
      << window->geometry().x() << "," << window->geometry().y() << " " << window->width() << "x" << window->height()
      << ", closed at " << closedAt.x() << "," << closedAt.y();
}

TEST_F(RememberingWindowTest, AFirstRunOnAScreenTooSmallForTheWholeFlightOpensMaximised) {
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  // A precondition about the machine running the test, not about the code under test.
  ASSERT_LT(available.height(), TelemetryDashboardWindow::kFirstRunSize.height())
      << "the test screen is taken to be smaller than the first-run size";
  auto window = openWindow();
  // With nothing remembered, the dashboard starts at the basic level.
  EXPECT_EQ(window->dashboard().audienceMode(), AudienceMode::basic);
  window->showWhereRemembered();
  EXPECT_TRUE(window->isMaximized());
  // The frame included: the whole free area of the screen.
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry() == available; }, 2000))
      << window->frameGeometry().x() << "," << window->frameGeometry().y() << " " << window->frameGeometry().width()
      << "x" << window->frameGeometry().height() << " on " << available.width() << "x" << available.height();
}

// The dialogs open roomy and in the folder last used for the same purpose.
class FileDialogFolderTest : public ::testing::Test {
 protected:
  // Gives the dialogs' parent a size. The host and its dialogs hang off this widget.
  FileDialogFolderTest() { _window.resize(800, 600); }

  // Asks for a path, and answers the dialog with `file` (cancels when empty).
  QFileDialog* ask(FileDialogPurpose purpose) {
    const FileTypeFilter filter{QStringLiteral("Telemetría Vorq"), QStringLiteral("vorq")};
    const auto answer = [this](std::optional<QString> path) { _answers.push_back(path); };
    if (purpose == FileDialogPurpose::open) {
      // Both calls report the result through the lambda, which appends it to _answers.
      _host.chooseOpenPath(filter, answer);
    } else {
      _host.chooseSavePath(QStringLiteral("vuelo.vorq"), filter, answer);
    }
    // The dialog just opened is taken to be the last QFileDialog child. The result is nullptr when
    // the host opened none.
    QList<QFileDialog*> dialogs = _window.findChildren<QFileDialog*>();
    return dialogs.isEmpty() ? nullptr : dialogs.last();
  }

  static void choose(QFileDialog* dialog, const QString& file) {
    dialog->selectFile(file);
    // As the dialog's own confirm button does, with its checks.
    QMetaObject::invokeMethod(dialog, "accept");
    // Deletes the closed dialog now, so the next ask does not find it among _window's children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QTemporaryDir _folder;
  QSettings _settings{_folder.filePath(QStringLiteral("preferencias.ini")), QSettings::IniFormat};
  UserPreferences _preferences{_settings};
  QWidget _window;
  // Declared after _window and _preferences because the host is built from pointers to both.
  WindowDashboardHost _host{&_window, &_preferences};
  std::vector<std::optional<QString>> _answers;
};

TEST_F(FileDialogFolderTest, OpenAndSaveEachRememberTheirOwnFolder) {
  QTemporaryDir flights;
  QTemporaryDir recordings;
  const QString flight = flights.filePath(QStringLiteral("vuelo.vorq"));
  // Creates an empty file, so the open dialog accepts it as an existing file.
  QFile(flight).open(QIODevice::WriteOnly);

  QFileDialog* first = ask(FileDialogPurpose::open);
  ASSERT_NE(first, nullptr);
  // The dialog's size must equal fileDialogSize applied to the free area of the parent's screen.
  EXPECT_EQ(first->size(), fileDialogSize(_window.screen()->availableSize()));
  choose(first, flight);
  ASSERT_EQ(_answers.size(), 1U);
  EXPECT_EQ(_answers[0], flight);
  // The folder of the chosen file, not the file itself, is stored for the open purpose.
  EXPECT_EQ(_preferences.lastFolder(FileDialogPurpose::open), flights.path());

  QFileDialog* second = ask(FileDialogPurpose::open);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->directory().absolutePath(), flights.path());
  second->reject();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Rejecting leaves the stored open folder unchanged.
  EXPECT_EQ(_preferences.lastFolder(FileDialogPurpose::open), flights.path()) << "a cancel changes nothing";

  // Saving has a folder of its own.
  QFileDialog* save = ask(FileDialogPurpose::save);
  ASSERT_NE(save, nullptr);
  choose(save, recordings.filePath(QStringLiteral("nuevo.vorq")));
  // The save folder is stored under its own purpose, and the open folder set earlier is untouched.
  EXPECT_EQ(_preferences.lastFolder(FileDialogPurpose::save), recordings.path());
  EXPECT_EQ(_preferences.lastFolder(FileDialogPurpose::open), flights.path());

  QFileDialog* saveAgain = ask(FileDialogPurpose::save);
  ASSERT_NE(saveAgain, nullptr);
  // A second save dialog starts in the folder the last save used.
  EXPECT_EQ(saveAgain->directory().absolutePath(), recordings.path());
  saveAgain->reject();
}

TEST(FileDialogSize, IsRoomyButStaysOnTheScreen) {
  // The large screen gets 960x640. On 1024x668 the result matches 90% of each side rounded down:
  // 921.6 becomes 921 and 601.2 becomes 601.
  EXPECT_EQ(fileDialogSize(QSize(1920, 1040)), QSize(960, 640));
  EXPECT_EQ(fileDialogSize(QSize(1024, 668)), QSize(921, 601));
}

}  // namespace
}  // namespace vorq::testing
