/*
 * Exercises the main window's shell through the shared dashboard window fixture, which supplies
 * `_window`, `dashboard()`, `source()`, `_clock` and the `find`, `click`, `shown` and `textOf`
 * helpers used throughout. The fixture tests check the menus and their keyboard access, how the
 * enabled state of entries follows the workspace and the opened file, the asynchronous
 * file-opening bar, quitting, the about box with its licences, and the no-data question. The
 * standalone tests cover the pieces the window is built from: the top controls' width-dependent
 * layout, the serial source selector, the host that opens file dialogs and notices through
 * callbacks, and start-up diagnostics that keep going past a failing component.
 */
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <sstream>
#include <stdexcept>

#include "dashboard/whole_file.h"
#include "dashboard_window_fixture.h"
#include "recorded_vorq_files.h"
#include "ui/live/live_top_controls.h"
#include "ui/live/source_selector.h"
#include "ui/shell/about_box.h"
#include "ui/shell/licences_dialog.h"
#include "ui/shell/modal_question.h"
#include "ui/shell/notice_area.h"
#include "ui/shell/startup_diagnostics.h"
#include "ui/shell/window_dashboard_host.h"
#include "ui/widgets/audience_selector.h"
#include "ui/widgets/metric_card.h"
#include "ui/widgets/workspace_selector.h"

namespace vorq::testing {
namespace {

using namespace std::chrono_literals;

// Adds lookups by object name for actions and menu contents on top of the dashboard window
// fixture.
class WindowShellTest : public DashboardWindowTest {
 protected:
  // A missing action is recorded as a non-fatal failure naming the object, and the null pointer is
  // still handed back to the caller.
  QAction* action(const char* objectName) const {
    auto* found = _window->findChild<QAction*>(QString::fromLatin1(objectName));
    EXPECT_NE(found, nullptr) << objectName;
    return found;
  }

  // Entry texts of one menu in order, separators as "—".
  QStringList entries(const char* menuName) const {
    QStringList texts;
    for (QAction* entry : find<QMenu>(menuName)->actions()) {
      texts.append(entry->isSeparator() ? QStringLiteral("—") : entry->text());
    }
    return texts;
  }

  // The View entry for the workspace currently shown is the disabled one, so (false, true) means
  // the live workspace is up and (true, false) the viewer.
  void expectViewEntries(bool liveEnabled, bool viewerEnabled) {
    EXPECT_EQ(action("show-live-telemetry-action")->isEnabled(), liveEnabled);
    EXPECT_EQ(action("show-flight-viewer-action")->isEnabled(), viewerEnabled);
  }
};

TEST_F(WindowShellTest, MenusListTheirEntriesInOrderWithoutShortcuts) {
  QStringList titles;
  for (QAction* menu : find<QMenuBar>("menu-bar")->actions()) titles.append(menu->text());
  EXPECT_EQ(titles, (QStringList{"Archivo", "Ver", "Herramientas", "Ayuda"}));
  EXPECT_EQ(entries("file-menu"), (QStringList{"Abrir archivo Vorq...", "Cerrar archivo", "—", "Salir"}));
  EXPECT_EQ(entries("view-menu"), (QStringList{"Telemetría en vivo", "Visualizador de vuelos", "—",
                                               "Mostrar diagnóstico de conexión", "Restablecer zoom"}));
  EXPECT_EQ(entries("tools-menu"), (QStringList{"Configuración"}));
  EXPECT_EQ(entries("help-menu"), (QStringList{"Manual", "Acerca de..."}));
  // Covers every QAction under the window, menu titles included, not only the entries listed
  // above.
  for (QAction* entry : _window->findChildren<QAction*>()) {
    EXPECT_TRUE(entry->shortcut().isEmpty()) << entry->text().toStdString();
  }
}

// The window is activated first so the key events reach it; a press and release of Alt on its own
// must open keyboard navigation on the first title and move focus to the bar.
TEST_F(WindowShellTest, AltReachesTheMenuBarFromTheKeyboard) {
  auto* bar = find<QMenuBar>("menu-bar");
  ASSERT_NE(bar, nullptr);
  _window->activateWindow();
  QTest::keyPress(_window.get(), Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(_window.get(), Qt::Key_Alt);
  ASSERT_NE(bar->activeAction(), nullptr);
  EXPECT_EQ(bar->activeAction()->text(), QStringLiteral("Archivo"));
  EXPECT_EQ(QApplication::focusWidget(), bar);
}

// At start the live workspace is shown and no file is open, so only closing a file is unavailable
// among the File entries.
TEST_F(WindowShellTest, MenuEntriesFollowTheWorkspaceAndTheOpenedFile) {
  expectViewEntries(false, true);
  EXPECT_FALSE(action("close-vorq-file-action")->isEnabled());
  EXPECT_TRUE(action("open-vorq-file-action")->isEnabled());
  EXPECT_TRUE(action("quit-action")->isEnabled());
  EXPECT_TRUE(action("about-action")->isEnabled());

  action("show-flight-viewer-action")->trigger();
  EXPECT_EQ(dashboard().workspaceMode(), WorkspaceMode::viewer);
  expectViewEntries(true, false);
  // The header's middle part names the workspace, so it changes with the View entry triggered.
  EXPECT_EQ(textOf("header-title"), QStringLiteral("Vorq KYR DEV · Visualizador de vuelos · v0.17.3+29"));
  EXPECT_FALSE(shown("clear-data-button"));
  EXPECT_FALSE(shown("save-session-button"));
  EXPECT_FALSE(shown("source-badge"));
  EXPECT_FALSE(shown("live-workspace"));

  action("show-live-telemetry-action")->trigger();
  expectViewEntries(false, true);
  EXPECT_TRUE(shown("live-workspace"));
  EXPECT_TRUE(shown("source-badge"));

  // These four entries are checked after returning to the live workspace; they were not enabled in
  // either workspace during this test.
  for (const char* never : {"connection-diagnostics-action", "reset-zoom-action", "settings-action", "manual-action"}) {
    EXPECT_FALSE(action(never)->isEnabled()) << never;
  }
}

// The second sample is sent while the viewer is shown; the live session must still receive it,
// which the count of two samples proves once the live workspace is back.
TEST_F(WindowShellTest, SelectorsSwitchWorkspacesAndKeepTheRecordingGoing) {
  recordOne(sampleIn(TimerState::governor, 1000ms));
  click("workspace-viewer-option");
  EXPECT_EQ(dashboard().workspaceMode(), WorkspaceMode::viewer);
  expectViewEntries(true, false);

  // The viewer shows its own selectors; the audience chosen there is the live one too.
  source().sendSample(sampleIn(TimerState::governor, 1100ms));
  deliver();
  // Takes the last AudienceSelector found in the window as the viewer's own selector; its
  // visibility is asserted before it is clicked.
  auto* viewerAudience = _window->findChildren<AudienceSelector*>().back();
  ASSERT_TRUE(viewerAudience->isVisibleTo(_window.get()));
  viewerAudience->findChild<QAbstractButton*>(QStringLiteral("audience-development-option"))->click();
  EXPECT_TRUE(source().isRunning());
  EXPECT_TRUE(dashboard().live().sessionArmed());

  action("show-live-telemetry-action")->trigger();
  EXPECT_EQ(dashboard().live().liveSamples().size(), 2U);
  // The time shown, 0.1 s, equals the gap between the samples stamped at 1000 ms and 1100 ms.
  EXPECT_EQ(textOf("chart-footer"), QStringLiteral("CRC: 0   ·   Pérdidas: 0   ·   Tiempo: 00:00.1"));
  EXPECT_TRUE(shown("metric-governor-output"));
  // The live selector shows the audience picked in the viewer, so the two selectors share one
  // choice.
  EXPECT_TRUE(find<QAbstractButton>("audience-development-option")->isChecked());
}

TEST_F(WindowShellTest, ABarShowsWhileAFileIsReadAndGoesWithIt) {
  EXPECT_FALSE(shown("vorq-opening-bar"));
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("vuelo.vorq"));
  writeWholeFileAtomically(path, vorqFileBytes(RecordedFile{}));

  // Opening only starts the read; the result is delivered later through the event loop.
  dashboard().openVorqFileAt(path);
  // The result comes back through the event loop, so until it runs the file is being read.
  EXPECT_TRUE(shown("vorq-opening-bar"));
  EXPECT_EQ(_window->cursor().shape(), Qt::BusyCursor);

  // Waits up to 20 s for the read to finish; after it the bar and busy cursor are gone and the
  // opened file has moved the window to the viewer.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !dashboard().flight().isOpening(); }, 20000));
  EXPECT_FALSE(shown("vorq-opening-bar"));
  EXPECT_NE(_window->cursor().shape(), Qt::BusyCursor);
  EXPECT_TRUE(dashboard().flight().file().has_value());
  EXPECT_EQ(dashboard().workspaceMode(), WorkspaceMode::viewer);
}

// The source is started through its button first, so quitting is seen to stop a running source as
// well as hide the window and dispose the dashboard.
TEST_F(WindowShellTest, SalirClosesTheWindowAndReleasesTheSource) {
  click("source-button");
  ASSERT_TRUE(source().isRunning());
  action("quit-action")->trigger();
  EXPECT_FALSE(_window->isVisible());
  EXPECT_TRUE(dashboard().isDisposed());
  EXPECT_FALSE(source().isRunning());
}

TEST_F(WindowShellTest, AboutBoxNamesTheProgramAndListsTheLicences) {
  action("about-action")->trigger();
  auto* about = _window->findChild<AboutBox*>();
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isModal());
  // Passes either when the box has no window icon or when it holds exactly three labels.
  EXPECT_TRUE(about->windowIcon().isNull() || about->findChildren<QLabel*>().size() == 3);
  EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("about-name"))->text(), QStringLiteral("Vorq KYR Telemetry"));
  EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("about-version"))->text(), QStringLiteral("0.17.3+29"));
  EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("about-legal"))->text(),
            QStringLiteral("Visor de telemetría del sistema Vorq KYR"));

  about->licencesButton()->click();
  auto* licences = about->findChild<LicencesDialog*>();
  ASSERT_NE(licences, nullptr);
  QStringList components;
  for (int row = 0; row < licences->components()->count(); ++row) {
    // Only the first line of each list item is kept, taken as the component's name for the
    // comparisons below.
    components.append(licences->components()->item(row)->text().section(QLatin1Char('\n'), 0, 0));
  }
  for (const char* component :
       {"Qt", "libzip", "OpenSSL", "simdjson", "libserialport", "Montserrat", "Material Design Icons"}) {
    EXPECT_TRUE(components.contains(QString::fromLatin1(component))) << component;
  }
  // Every entry shows a text: the embedded licence or the notice naming it.
  for (int row = 0; row < licences->components()->count(); ++row) {
    // Selecting a row must fill the text pane; an empty pane for any component fails with that
    // component's name.
    licences->components()->setCurrentRow(row);
    EXPECT_FALSE(licences->text()->toPlainText().trimmed().isEmpty()) << components[row].toStdString();
  }
  // indexOf returns a wider integer type than setCurrentRow takes, hence the cast.
  licences->components()->setCurrentRow(static_cast<int>(components.indexOf(QStringLiteral("Montserrat"))));
  EXPECT_TRUE(licences->text()->toPlainText().contains(QStringLiteral("SIL OPEN FONT LICENSE")));
  licences->accept();

  // Closing the box must leave the workspace as it was before the box was opened.
  const WorkspaceMode before = dashboard().workspaceMode();
  about->closeButton()->click();
  EXPECT_FALSE(about->isVisible());
  EXPECT_EQ(dashboard().workspaceMode(), before);
}

// With a timer connected and a session armed, 15 s on the fake clock without any cycle raises the
// modal question; choosing "Parar" disarms the session and the session button reverts to
// "Iniciar".
TEST_F(WindowShellTest, NoDataQuestionIsModalAndPararDisarms) {
  connectV4Timer();
  click("session-button");
  _clock.advance(15s);
  auto* question = _window->findChild<ModalQuestion*>();
  ASSERT_NE(question, nullptr);
  EXPECT_TRUE(question->isModal());
  EXPECT_EQ(question->windowTitle(), QStringLiteral("El ciclo no ha comenzado"));
  EXPECT_EQ(question->plainButton()->text(), QStringLiteral("Parar"));
  EXPECT_EQ(question->filledButton()->text(), QStringLiteral("Continuar"));
  question->plainButton()->click();
  EXPECT_FALSE(dashboard().live().sessionArmed());
  EXPECT_EQ(find<QAbstractButton>("session-button")->text(), QStringLiteral("Iniciar"));
}

// The widths rise past the 1180 threshold, fall to 900 and come back to 1179, so the layout is
// checked switching both from stacked to one row and back.
TEST(LiveTopControlsTest, OneRowFrom1180WideStackedBelow) {
  auto* workspace = new WorkspaceSelector;
  auto* source = new SourceSelector;
  auto* audience = new AudienceSelector;
  LiveTopControls controls(workspace, source, audience);
  controls.show();
  for (const int width : {1179, 1180, 1600, 900, 1179}) {
    SCOPED_TRACE(width);
    // Falls back to a height of 200 when heightForWidth reports no preferred height (zero or
    // less).
    controls.resize(width, controls.heightForWidth(width) > 0 ? controls.heightForWidth(width) : 200);
    // Posted events are flushed and the layout activated so the geometries read below reflect the
    // new width.
    QCoreApplication::sendPostedEvents();
    controls.layout()->activate();
    const bool row = width >= 1180;
    EXPECT_EQ(controls.isSingleRow(), row);
    if (row) {
      EXPECT_EQ(workspace->y(), source->y());
      EXPECT_EQ(audience->y(), source->y());
      EXPECT_LT(workspace->geometry().right(), source->x());
      EXPECT_LT(source->geometry().right(), audience->x());
      // In one row the audience selector ends flush against the right edge, at pixel width - 1.
      EXPECT_EQ(audience->geometry().right(), width - 1);
    } else {
      EXPECT_LT(workspace->geometry().bottom(), source->y());
      EXPECT_LT(source->geometry().bottom(), audience->y());
      EXPECT_EQ(workspace->x(), 0);
      EXPECT_EQ(audience->x(), 0);
      // Stacked, every selector starts at the left edge and the source selector takes the full
      // width.
      EXPECT_EQ(source->width(), width);
    }
  }
}

// The duplicate "COM7" is listed once and "COM1" is placed first, giving two entries; the chosen
// port "COM9" is absent, so nothing is selected.
TEST(SourceSelectorTest, ShowsNoSelectionForAPortMissingFromTheList) {
  SourceSelector selector;
  selector.render(SourceKind::serial, {QStringLiteral("COM7"), QStringLiteral("COM7"), QStringLiteral("COM1")},
                  QStringLiteral("COM9"), false);
  auto* ports = selector.findChild<QComboBox*>(QStringLiteral("serial-port-combo"));
  ASSERT_NE(ports, nullptr);
  EXPECT_EQ(ports->count(), 2);
  EXPECT_EQ(ports->itemText(0), QStringLiteral("COM1"));
  EXPECT_EQ(ports->currentIndex(), -1);
  // Rendering the same state again keeps a user's open list as it is, and reports nothing.
  int chosen = 0;
  QObject::connect(&selector, &SourceSelector::portChosen, [&chosen] { ++chosen; });
  // The second render has the chosen port in the list, so it is selected without portChosen being
  // emitted.
  selector.render(SourceKind::serial, {QStringLiteral("COM1"), QStringLiteral("COM7")}, QStringLiteral("COM7"), false);
  EXPECT_EQ(ports->currentText(), QStringLiteral("COM7"));
  EXPECT_EQ(chosen, 0);
}

// The host is parented to a bare QWidget; each dialog answer is pushed into `_answers` by the
// callback from record(), in arrival order.
class WindowDashboardHostTest : public ::testing::Test {
 protected:
  QWidget _window;
  WindowDashboardHost _host{&_window};
  const FileTypeFilter _filter{QStringLiteral("Telemetría Vorq"), QStringLiteral("vorq")};
  std::vector<std::optional<QString>> _answers;

  std::function<void(std::optional<QString>)> record() {
    return [this](std::optional<QString> path) { _answers.push_back(std::move(path)); };
  }
  QFileDialog* dialog() const { return _window.findChild<QFileDialog*>(); }
};

TEST_F(WindowDashboardHostTest, OpenDialogOffersVorqFilesAndReportsACancel) {
  _host.chooseOpenPath(_filter, record());
  QFileDialog* open = dialog();
  ASSERT_NE(open, nullptr);
  // The single name filter is built from the filter's description followed by its extension in
  // parentheses.
  EXPECT_EQ(open->nameFilters(), QStringList{QStringLiteral("Telemetría Vorq (*.vorq)")});
  EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
  EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
  EXPECT_TRUE(open->isModal());
  // chooseOpenPath returns while the modal dialog is still open; the answer only arrives through
  // the callback when the dialog ends, and a reject arrives as an empty optional.
  EXPECT_TRUE(_answers.empty());  // it does not wait for the answer
  open->reject();
  ASSERT_EQ(_answers.size(), 1U);
  EXPECT_FALSE(_answers[0].has_value());
}

TEST_F(WindowDashboardHostTest, SaveDialogSuggestsTheNameAndReturnsTheChosenPath) {
  // The suggested name is preselected in the dialog; no default suffix is set, so the path comes
  // back exactly as chosen.
  _host.chooseSavePath(QStringLiteral("Vorq_Telemetry_20250301_090507.vorq"), _filter, record());
  QFileDialog* save = dialog();
  ASSERT_NE(save, nullptr);
  EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
  ASSERT_EQ(save->selectedFiles().size(), 1);
  EXPECT_TRUE(save->selectedFiles().first().endsWith(QStringLiteral("/Vorq_Telemetry_20250301_090507.vorq")));
  EXPECT_TRUE(save->defaultSuffix().isEmpty());
  static_cast<QDialog*>(save)->accept();  // as the dialog's own button does
  ASSERT_EQ(_answers.size(), 1U);
  ASSERT_TRUE(_answers[0].has_value());
  EXPECT_TRUE(_answers[0]->endsWith(QStringLiteral("/Vorq_Telemetry_20250301_090507.vorq")));
}

TEST_F(WindowDashboardHostTest, NoticeCarriesItsActionCloseButtonAndDuration) {
  int opened = 0;
  // The notice's action pairs a button label with a callback; the click below must call it exactly
  // once.
  _host.showNotice({.text = QStringLiteral("Sesión Vorq guardada correctamente"),
                    .action = DashboardNotice::Action{QStringLiteral("Abrir carpeta"), [&opened] { ++opened; }},
                    .closable = true,
                    .duration = 5000ms});
  EXPECT_EQ(_host.noticeArea()->currentText(), QStringLiteral("Sesión Vorq guardada correctamente"));
  EXPECT_EQ(_host.noticeArea()->currentDuration(), 5000ms);
  auto* action = _host.noticeArea()->findChild<QPushButton*>(QStringLiteral("notice-action"));
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), QStringLiteral("Abrir carpeta"));
  action->click();
  EXPECT_EQ(opened, 1);
}

// A component that throws is reported on the given stream and counted, while later components
// still run; here the first and third fail, so only the icons start, and the two lines keep the
// components' order.
TEST(StartupDiagnosticsTest, EachFailingComponentGetsOneLineAndTheRestStillStart) {
  std::ostringstream console;
  std::vector<QString> started;
  const int failures = startComponents(
      {
          {QStringLiteral("la biblioteca libserialport"),
           [] { throw std::runtime_error("no se encontró libserialport"); }},
          {QStringLiteral("los iconos"), [&started] { started.push_back(QStringLiteral("iconos")); }},
          {QStringLiteral("la fuente"), [] { throw std::runtime_error("falta el archivo"); }},
      },
      console);
  EXPECT_EQ(failures, 2);
  EXPECT_EQ(started, std::vector<QString>{QStringLiteral("iconos")});
  EXPECT_EQ(console.str(),
            "Vorq KYR Telemetry: no se pudo iniciar la biblioteca libserialport: no se encontró libserialport\n"
            "Vorq KYR Telemetry: no se pudo iniciar la fuente: falta el archivo\n");
}

}  // namespace
}  // namespace vorq::testing
