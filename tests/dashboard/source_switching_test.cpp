/*
 * Tests how the dashboard makes, replaces and sets up its telemetry source through the fixture's
 * `sources` factory. In that factory, `created` lists every source made, with released ones
 * becoming null. `ports` and `serialStartError` set what serial sources see. The tests cover
 * startup defaults, switching kind, dropping events from a replaced source, port selection and
 * refresh, and a failing serial start. Replacing a source clears the live state, while a finished
 * recording is kept so it can still be saved.
 */
#include <gtest/gtest.h>

#include "dashboard/dashboard_fixture.h"

namespace vorq::testing {
namespace {

TEST_F(DashboardTest, StartsWithAStoppedSimulatorAndTheFirstPortSelected) {
  // The fixture's dashboard has made exactly one source, a simulator that is not started. The
  // first listed port is selected.
  ASSERT_EQ(sources.created.size(), 1u);
  EXPECT_EQ(source().kind, SourceKind::simulator);
  EXPECT_FALSE(dashboard->live().isSourceRunning());
  EXPECT_EQ(dashboard->live().sourceKind(), SourceKind::simulator);
  EXPECT_EQ(dashboard->live().ports(), QStringList({"COM3", "COM7"}));
  EXPECT_EQ(dashboard->live().selectedPort(), "COM3");
}

TEST_F(DashboardTest, ChangingTheSourceReplacesItAndForgetsTheLiveRecords) {
  startRecording();
  // Adds a configuration and an optical report so there is live state for the switch to forget.
  source().sendConfiguration({});
  source().sendOptical({.rawRpm = 1});
  deliver();

  dashboard->changeSource(SourceKind::wifi);

  ASSERT_EQ(sources.created.size(), 2u);
  EXPECT_TRUE(sources.created[0].isNull()) << "the old source is released";
  EXPECT_EQ(source().kind, SourceKind::wifi);
  // The replacement is created but never started.
  EXPECT_EQ(source().starts, 0);
  EXPECT_EQ(dashboard->live().sourceKind(), SourceKind::wifi);
  EXPECT_FALSE(dashboard->live().sessionArmed());
  EXPECT_FALSE(dashboard->live().sessionStarted());
  EXPECT_FALSE(dashboard->live().sessionOrigin().has_value());
  EXPECT_FALSE(dashboard->live().identity().has_value());
  EXPECT_FALSE(dashboard->live().configuration().has_value());
  EXPECT_FALSE(dashboard->live().optical().has_value());
  EXPECT_FALSE(dashboard->live().latestSample().has_value());
  EXPECT_TRUE(dashboard->live().liveSamples().empty());
  EXPECT_EQ(dashboard->live().sessionSamples().size(), 1u) << "a finished recording can still be saved";
  EXPECT_TRUE(dashboard->live().sessionStartedAtUtc().has_value());

  // The new source is listened to.
  dashboard->toggleSource();
  source().sendIdentity(v4Identity());
  deliver();
  EXPECT_TRUE(dashboard->live().identity().has_value());
}

// Asking for the current kind makes no new source and announces nothing.
TEST_F(DashboardTest, ChangingToTheSameKindDoesNothing) {
  const int before = changes;
  dashboard->changeSource(SourceKind::simulator);
  EXPECT_EQ(sources.created.size(), 1u);
  EXPECT_EQ(changes, before);
}

TEST_F(DashboardTest, EventsQueuedByAFormerSourceAreIgnored) {
  // The started simulator queues identity and configuration. It is replaced before deliver(), so
  // its queued events must not reach the dashboard.
  dashboard->toggleSource();
  source().sendIdentity(v4Identity());
  source().sendConfiguration({});
  dashboard->changeSource(SourceKind::wifi);
  deliver();
  EXPECT_FALSE(dashboard->live().identity().has_value());
  EXPECT_FALSE(dashboard->live().configuration().has_value());
}

TEST_F(DashboardTest, SerialSourceOpensTheSelectedPortOrNone) {
  // A serial source opens the selected port, here the first listed one.
  dashboard->changeSource(SourceKind::serial);
  EXPECT_EQ(source().kind, SourceKind::serial);
  EXPECT_EQ(source().port, "COM3");

  // With no ports listed the selection becomes empty. A serial source made afterwards gets an
  // empty port string.
  sources.ports.clear();
  dashboard->refreshPorts();
  EXPECT_FALSE(dashboard->live().selectedPort().has_value());
  dashboard->changeSource(SourceKind::simulator);
  dashboard->changeSource(SourceKind::serial);
  EXPECT_EQ(source().port, "");
}

TEST_F(DashboardTest, SelectingAPortReplacesTheSourceOnlyForANewPort) {
  dashboard->changeSource(SourceKind::serial);
  const std::size_t made = sources.created.size();

  // Re-selecting the current port, or selecting none, makes no new source.
  dashboard->selectPort(QString("COM3"));
  dashboard->selectPort(std::nullopt);
  EXPECT_EQ(sources.created.size(), made);

  // Started and identified first, so the test shows that a new port replaces the source, drops the
  // identity and leaves the new source stopped.
  dashboard->toggleSource();
  source().sendIdentity(v4Identity());
  deliver();
  dashboard->selectPort(QString("COM7"));
  EXPECT_EQ(sources.created.size(), made + 1);
  EXPECT_EQ(source().kind, SourceKind::serial);
  EXPECT_EQ(source().port, "COM7");
  EXPECT_EQ(dashboard->live().selectedPort(), "COM7");
  EXPECT_EQ(dashboard->live().sourceKind(), SourceKind::serial);
  EXPECT_FALSE(dashboard->live().identity().has_value());
  EXPECT_FALSE(dashboard->live().isSourceRunning());
}

TEST_F(DashboardTest, RefreshingPortsKeepsAListedSelectionAndTheCurrentSource) {
  dashboard->changeSource(SourceKind::serial);
  dashboard->selectPort(QString("COM7"));
  const std::size_t made = sources.created.size();

  // COM7 is still listed, so the selection stays on it.
  sources.ports = {"COM1", "COM7"};
  dashboard->refreshPorts();
  EXPECT_EQ(dashboard->live().selectedPort(), "COM7");

  // COM7 has gone, so the first new port is selected. The source is not rebuilt and keeps COM7
  // until a port is picked.
  sources.ports = {"COM4", "COM5"};
  dashboard->refreshPorts();
  EXPECT_EQ(dashboard->live().ports(), QStringList({"COM4", "COM5"}));
  EXPECT_EQ(dashboard->live().selectedPort(), "COM4");
  EXPECT_EQ(sources.created.size(), made);
  EXPECT_EQ(source().port, "COM7") << "the source keeps its port until another is picked";
}

TEST_F(DashboardTest, AFailingSerialStartIsShownAndLeavesTheDataCleared) {
  startRecording();  // on the simulator
  // Stops the simulator, which keeps its one-sample recording across the switch to serial.
  dashboard->toggleSource();
  // Every serial start made from now on fails with this message.
  sources.serialStartError = "No se pudo abrir COM7: Acceso denegado., errno = 5";
  dashboard->changeSource(SourceKind::serial);
  dashboard->selectPort(QString("COM7"));
  ASSERT_EQ(dashboard->live().sessionSamples().size(), 1u);

  // One start attempt is made. Its failure leaves the source stopped, clears the kept recording
  // and reports the error as a failure notice with the port prefix.
  dashboard->toggleSource();

  EXPECT_EQ(source().starts, 1);
  EXPECT_FALSE(dashboard->live().isSourceRunning());
  EXPECT_TRUE(dashboard->live().sessionSamples().empty());
  ASSERT_EQ(host.notices.size(), 1u);
  EXPECT_EQ(host.notices[0].text, "No se pudo abrir el puerto: No se pudo abrir COM7: Acceso denegado., errno = 5");
  EXPECT_EQ(host.notices[0].kind, DashboardNotice::Kind::failure);
}

}  // namespace
}  // namespace vorq::testing
