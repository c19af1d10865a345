// A saved session played through the live workspace, as the window shows it.
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <fstream>

#include "container/vorq_telemetry_exporter.h"
#include "dashboard/session_file_names.h"
#include "dashboard_window_fixture.h"
#include "recorded_vorq_files.h"
#include "support/vorq_samples.h"
#include "ui/live/replay_session_dialog.h"
#include "ui/shell/notice_area.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/metric_card.h"

namespace vorq::testing {
namespace {

using namespace std::chrono_literals;

// Writes a 120-sample export, with a fixed configuration and identity, into a temporary folder for
// each test. The tests then replay it through the dashboard, moving the fixture's clock and
// delivering what became due.
class ReplayWorkspaceTest : public DashboardWindowTest {
 protected:
  // The samples are kept so the cards can be compared with exact values.
  ReplayWorkspaceTest() {
    samples = realisticSamples(120);
    const std::vector<std::uint8_t> bytes = VorqTelemetryExporter::encode(
        configuration, v4Identity(), samples, std::nullopt, "simulator", UtcTime(std::chrono::seconds(1'741'180'029)));
    // The name has a space and an accented letter, and it is shown to the user as is.
    path = _folder.filePath(QStringLiteral("vuelo del sábado.vorq"));
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // any test opens it.
    std::ofstream(localFilePath(path), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // Opens the file for replay and waits for its decode.
  void replay() {
    dashboard().replayVorqFileAt(path);
    // A failing ASSERT here returns only from replay(), not from the test, which then goes on.
    ASSERT_TRUE(QTest::qWaitFor([this] { return dashboard().live().isReplaying(); }, 10000));
    deliver();
  }

  // Moves the window's clock on and shows what was played meanwhile.
  void play(std::chrono::milliseconds span) {
    _clock.advance(span);
    deliver();
  }

  // The displayed text of the named MetricCard.
  QString card(const char* name) const { return find<MetricCard>(name)->value(); }

  // The cards of the development audience show every field of `sample`.
  void expectCardsShow(const TelemetrySample& sample) {
    EXPECT_EQ(card("metric-measured-rpm"), QString::number(sample.measuredRpm));
    EXPECT_EQ(card("metric-optical-rpm"), QString::number(sample.opticalFilteredRpm));
    // The target comes from the saved configuration, not from the sample.
    EXPECT_EQ(card("metric-target-rpm"), QString::number(configuration.motorTargetRpm));
    EXPECT_EQ(card("metric-command-dshot"), QString::number(sample.commandDshot));
    EXPECT_EQ(card("metric-governor-state"),
              sample.governorActive ? QStringLiteral("ACTIVO") : QStringLiteral("INACTIVO"));
    EXPECT_EQ(card("metric-governor-error"), QString::number(sample.governorErrorRpm));
    // One decimal for the correction and two for the terms: 1.5 shows as "1.50".
    EXPECT_EQ(card("metric-governor-correction"), QString::number(sample.governorCorrectionDshot, 'f', 1));
    EXPECT_EQ(card("metric-working-point"), QString::number(sample.governorWorkingDshot));
    EXPECT_EQ(card("metric-proportional-term"), QString::number(sample.governorProportional, 'f', 2));
    EXPECT_EQ(card("metric-integral-term"), QString::number(sample.governorIntegral, 'f', 2));
    EXPECT_EQ(card("metric-governor-output"), QString::number(sample.governorOutputDshot));
  }

  // These values are encoded into the file, and the target card is checked against them.
  const FlightConfiguration configuration{.flightDelayS = 5,
                                          .flightDurationS = 60,
                                          .motorTargetRpm = 11400,
                                          .motorKvRpmPerV = 1120,
                                          .motorPoles = 14,
                                          .batteryCells = 6};
  std::vector<TelemetrySample> samples;
  QString path;

 private:
  // Removed together with the file when the fixture ends.
  QTemporaryDir _folder;
};

TEST_F(ReplayWorkspaceTest, TheLiveWorkspaceShowsTheReplayInPlaceOfTheChosenSource) {
  // Wi-Fi is chosen so the test can check it is still shown during replay and restored afterwards.
  // The development audience is chosen so the cards checked by expectCardsShow are shown.
  click("source-wifi-option");
  click("audience-development-option");
  replay();

  EXPECT_EQ(find<Chip>("source-badge")->text(), QStringLiteral("REPRODUCCIÓN"));
  EXPECT_EQ(find<Chip>("source-badge")->iconName(), IconName::play);
  EXPECT_FALSE(find("source-kind-selector")->isEnabled());
  EXPECT_TRUE(find<QAbstractButton>("source-wifi-option")->isChecked()) << "the kind chosen before stays shown";
  EXPECT_EQ(find<QAbstractButton>("source-button")->text(), QStringLiteral("Detener reproducción"));
  EXPECT_FALSE(shown("session-button"));
  EXPECT_FALSE(find("save-session-button")->isEnabled());
  EXPECT_EQ(textOf("replay-file-name"), QStringLiteral("vuelo del sábado.vorq"));
  // Only the start of the identity text is compared.
  EXPECT_EQ(textOf("connection-identity-text").left(22), QStringLiteral("Vorq_KYR_V4_123456 · F"));
  EXPECT_EQ(textOf("connection-status-text"), QStringLiteral("Reproduciendo sesión grabada"));

  // The first sample is due at once; five seconds later the cards show the one then reached.
  expectCardsShow(samples.front());
  play(5s);
  std::size_t reached = 0;
  while (reached + 1 < samples.size() && samples[reached + 1].elapsed <= 5s) ++reached;
  expectCardsShow(samples[reached]);
  // Replaying neither arms a session nor records samples into one.
  EXPECT_FALSE(dashboard().live().sessionArmed());
  EXPECT_TRUE(dashboard().live().sessionSamples().empty());

  // Paused, nothing moves; a step plays exactly the next sample.
  click("replay-pause-button");
  EXPECT_EQ(find<QAbstractButton>("replay-pause-button")->text(), QStringLiteral("Reanudar"));
  EXPECT_EQ(textOf("connection-status-text"), QStringLiteral("Reproducción en pausa"));
  play(3s);
  expectCardsShow(samples[reached]);
  click("replay-step-button");
  deliver();
  expectCardsShow(samples[reached + 1]);

  // The slider moves the replay; the chart then holds the samples before the position.
  auto* slider = find<QSlider>("replay-position-slider");
  ASSERT_NE(slider, nullptr);
  // The slider counts samples played rather than an index: after the step, reached + 2 samples
  // have been played.
  EXPECT_EQ(slider->maximum(), static_cast<int>(samples.size()));
  EXPECT_EQ(slider->value(), static_cast<int>(reached + 2));
  // Value 100 means 100 samples played, so the last one shown is index 99.
  slider->setValue(100);
  deliver();
  expectCardsShow(samples[99]);
  EXPECT_EQ(dashboard().live().liveSamples().size(), 100u);

  // Faster: the rest of the recording in a tenth of its time.
  auto* speed = find<QComboBox>("replay-speed-selector");
  // findText gives -1 when the text is missing, which the assert catches.
  const int tenTimes = speed->findText(QStringLiteral("10×"));
  ASSERT_GE(tenTimes, 0);
  speed->setCurrentIndex(tenTimes);
  // setCurrentIndex does not emit activated, which Qt reserves for user choice, so the test emits
  // it.
  emit speed->activated(tenTimes);
  // The same button now resumes.
  click("replay-pause-button");
  // The remaining span is truncated to milliseconds and divided by ten with integer division; 1 ms
  // is added to cover the truncation. For example, 12345 ms left gives 1234 + 1 = 1235 ms.
  play(std::chrono::duration_cast<std::chrono::milliseconds>(samples.back().elapsed - samples[99].elapsed) / 10 + 1ms);
  expectCardsShow(samples.back());
  EXPECT_EQ(textOf("connection-status-text"), QStringLiteral("Reproducción terminada"));

  // The source button leaves the replay for the stopped Wi-Fi source.
  click("source-button");
  EXPECT_EQ(find<Chip>("source-badge")->text(), QStringLiteral("WI-FI UDP"));
  EXPECT_TRUE(find("source-kind-selector")->isEnabled());
  EXPECT_EQ(find<QAbstractButton>("source-button")->text(), QStringLiteral("Escuchar Wi-Fi"));
  EXPECT_FALSE(shown("replay-bar"));
  // Leaving the replay clears the cards back to zero.
  EXPECT_EQ(card("metric-measured-rpm"), QStringLiteral("0"));
}

TEST_F(ReplayWorkspaceTest, AFileThatCannotBeReadLeavesTheWorkspaceAsItWas) {
  // The file becomes text that the zip-based reader cannot open.
  std::ofstream(localFilePath(path), std::ios::binary) << "no es un zip";
  dashboard().replayVorqFileAt(path);
  auto* notices = find<NoticeArea>("notice-area");
  ASSERT_NE(notices, nullptr);
  // Waits, because the decode happens in the background.
  ASSERT_TRUE(QTest::qWaitFor([notices] { return notices->hasNotice(); }, 10000));
  EXPECT_TRUE(notices->currentText().startsWith(QStringLiteral("Archivo Vorq no válido: ")))
      << notices->currentText().toStdString();
  EXPECT_FALSE(dashboard().live().isReplaying());
  // The badge shows the simulated source, as it did before the attempt.
  EXPECT_EQ(find<Chip>("source-badge")->text(), QStringLiteral("ORIGEN SIMULADO"));
}

TEST_F(ReplayWorkspaceTest, AFileOfSeveralSessionsAsksWhichOneToPlay) {
  // The sessions get 20 and 35 rows, so the sample count later tells which session was played.
  RecordedFile file;
  file.sessions[0].rows = writtenRows(20);
  RecordedSession second;
  second.id = "session-0002";
  second.rows = writtenRows(35);
  file.sessions.push_back(second);
  std::vector<std::uint8_t> bytes = vorqFileBytes(file);
  std::ofstream(localFilePath(path), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

  // Polls for up to 10 s for a visible session chooser; gives null if none appears.
  const auto chooser = [this]() -> ReplaySessionDialog* {
    ReplaySessionDialog* dialog = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
          dialog = _window->findChild<ReplaySessionDialog*>(QStringLiteral("replay-session-dialog"));
          return dialog != nullptr && dialog->isVisible();
        },
        10000);
    return shown ? dialog : nullptr;
  };

  // Cancelling plays nothing and says nothing.
  dashboard().replayVorqFileAt(path);
  ReplaySessionDialog* dialog = chooser();
  ASSERT_NE(dialog, nullptr);
  QTest::keyClick(dialog, Qt::Key_Escape);
  // Gives any follow-up events time to run before checking that nothing started.
  QTest::qWait(50);
  EXPECT_FALSE(dashboard().live().isReplaying());
  EXPECT_FALSE(find<NoticeArea>("notice-area")->hasNotice());

  dashboard().replayVorqFileAt(path);
  dialog = chooser();
  ASSERT_NE(dialog, nullptr);
  QListWidget* list = dialog->sessionList();
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->currentRow(), 0) << "the first session unless the user picks another";
  EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("1 · session-0001 — ")));
  EXPECT_TRUE(list->item(1)->text().startsWith(QStringLiteral("2 · session-0002 — ")));
  list->setCurrentRow(1);
  QTest::mouseClick(dialog->playButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([this] { return dashboard().live().isReplaying(); }, 10000));
  // 35 samples match the second session only, since the first has 20.
  EXPECT_EQ(dashboard().live().replay()->recording().samples.size(), 35u) << "the second session is played";
}

}  // namespace
}  // namespace vorq::testing
