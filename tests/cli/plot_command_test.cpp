/*
 * Runs the plot command on .vorq files and checks that the PNG it writes equals, pixel for pixel,
 * the chart painted in this process with RpmChartPainter from the same session, size, pointer,
 * hidden curves and phase shading. One QGuiApplication on the offscreen platform is built for the
 * whole suite before any test paints, and each test writes a 3,000-sample serial flight into its
 * own temporary folder. twoFlights splices a second flight's session entries and manifest entry
 * into the first, so a session can be chosen by id. The last test pairs wrong arguments and files
 * with their exit codes and messages, and checks that no image is written.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "analysis/flight_analysis.h"
#include "chart/chart_phase_overlay.h"
#include "chart/rpm_chart_painter.h"
#include "chart/session_rpm_series.h"
#include "container/vorq_telemetry_exporter.h"
#include "container/vorq_telemetry_reader.h"
#include "look/embedded_font.h"
#include "support/command_runner.h"
#include "support/vorq_file_builder.h"
#include "support/vorq_samples.h"

namespace vorq {
namespace {

using namespace std::chrono_literals;

// A fixed start time, so every encoded flight carries the same timestamp.
const UtcTime kStart = std::chrono::sys_days(std::chrono::year(2025) / 6 / 14) + 10h;
// The entries each session keeps under sessions/<id>/, all copied when a second flight is
// appended.
const char* const kSessionEntries[] = {"metadata.json", "channels.json", "samples.jsonl"};

// A flight recorded from serial port COM3; the seed makes flights of the same length differ.
std::vector<std::uint8_t> recordedFlight(std::size_t samples, std::uint32_t seed) {
  return VorqTelemetryExporter::encode(FlightConfiguration{}, std::nullopt, testing::realisticSamples(samples, seed),
                                       "COM3", "serial", kStart);
}

// The first flight, with a second one appended to it as session "vuelo-b".
std::vector<std::uint8_t> twoFlights() {
  // 400 and 900 samples with different seeds, so the two sessions draw different charts.
  testing::VorqFileBuilder first = testing::VorqFileBuilder::from(recordedFlight(400, 1));
  testing::VorqFileBuilder second = testing::VorqFileBuilder::from(recordedFlight(900, 2));
  for (const char* entry : kSessionEntries) {
    std::string text = second.text(std::string("sessions/session-0001/") + entry);
    // Only metadata names the session id; 12 is the length of session-0001. Should the id be
    // missing, find returns npos and replace throws std::out_of_range.
    if (std::string_view(entry) == "metadata.json") {
      text.replace(text.find("session-0001"), 12, "vuelo-b");
    }
    first.insert(std::string("sessions/vuelo-b/") + entry, text);
  }
  // The second manifest's session entry, renamed, after the first one.
  const std::string& manifest = second.text("manifest.json");
  // begin is the first { after the sessions key and end the last } before the final ], which in a
  // one-session manifest enclose its only entry.
  const std::size_t begin = manifest.find('{', manifest.find("\"sessions\""));
  const std::size_t end = manifest.rfind('}', manifest.rfind(']'));
  std::string entry = manifest.substr(begin, end + 1 - begin);
  // 14 and 22 are the lengths of the quoted id and of the folder prefix being replaced.
  entry.replace(entry.find("\"session-0001\""), 14, "\"vuelo-b\"");
  entry.replace(entry.find("sessions/session-0001/"), 22, "sessions/vuelo-b/");
  // The first manifest's last entry closes with four spaces, a brace, a newline and the array's
  // bracket; the copy is inserted after it, joined by a comma.
  first.replace("manifest.json", "    }\n  ]", "    },\n" + entry + "\n  ]");
  return first.build();
}

void writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class PlotCommandTest : public ::testing::Test {
 protected:
  // The platform must be chosen before the application is built, so painting needs no display.
  static void SetUpTestSuite() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because Qt keeps using argc and argv for the application's whole lifetime.
    static int argc = 1;
    static char name[] = "cli_tests";
    static char* argv[] = {name, nullptr};
    _application = std::make_unique<QGuiApplication>(argc, argv);
  }
  static void TearDownTestSuite() { _application.reset(); }

  // Each test gets a fresh folder holding a 3,000-sample flight as vuelo.vorq.
  void SetUp() override {
    _folder = testing::makeTemporaryDirectory();
    _flight = _folder / "vuelo.vorq";
    writeFile(_flight, recordedFlight(3'000, 7));
  }

  static testing::CommandResult plot(const std::vector<std::string>& arguments) {
    // Puts the plot subcommand ahead of the test's arguments.
    std::vector<std::string> all{"plot"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return testing::runCommand(VORQ_CLI_PATH, all);
  }

  // The chart of a session as the flight viewer paints it, over the window background.
  static QImage viewerChart(const std::filesystem::path& file, std::size_t sessionIndex, QSize size,
                            std::optional<QPointF> pointer = std::nullopt, RpmCurveVisibility curves = {},
                            bool phases = false) {
    // Decodes the same file in process and picks the session by its position in the file.
    const std::string text = testing::readWholeFile(file);
    const VorqTelemetryFile decoded = VorqTelemetryReader::decode(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), "vuelo.vorq");
    const RpmChartSeries samples = rpmChartSeries(decoded.sessions.at(sessionIndex));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The same colour the first test expects at the PNG's corner.
    image.fill(QColor(0x10, 0x16, 0x1C));
    // The font the viewer's chart canvas is given.
    RpmChartPainter painter(themeFontFamily());
    painter.setSamples(samples);
    painter.setCurveVisibility(curves);
    if (phases) {
      // The shading is built from the session's own analysis, as plot --phases is expected to
      // build it.
      painter.setPhaseOverlay(std::make_shared<const ChartPhaseOverlay>(
          chartPhaseOverlay(analyseSession(decoded.sessions.at(sessionIndex)))));
    }
    QPainter canvas(&image);
    painter.paint(canvas, QSizeF(size), pointer);
    canvas.end();
    // Both this and picture convert to RGB32, so the images compared share one format.
    return image.convertToFormat(QImage::Format_RGB32);
  }

  static QImage picture(const std::filesystem::path& path) {
    // Loads the written PNG; a missing or unreadable file gives a null image.
    return QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32);
  }

  std::filesystem::path _folder;
  std::filesystem::path _flight;

 private:
  static std::unique_ptr<QGuiApplication> _application;
};

std::unique_ptr<QGuiApplication> PlotCommandTest::_application;

TEST_F(PlotCommandTest, DrawsTheFirstSessionAsTheFlightViewerDoes) {
  const auto out = _folder / "vuelo.png";
  // Without a session's runtime folder Qt would complain about it on every run.
  const std::optional<std::string> runtimeFolder = std::getenv("XDG_RUNTIME_DIR") != nullptr
                                                       ? std::optional<std::string>(std::getenv("XDG_RUNTIME_DIR"))
                                                       : std::nullopt;
  // Qt's complaint would go to standard error, which must stay empty below; the variable is put
  // back afterwards if it was set.
  unsetenv("XDG_RUNTIME_DIR");
  const testing::CommandResult result = plot({_flight.string(), "-o", out.string()});
  if (runtimeFolder) {
    setenv("XDG_RUNTIME_DIR", runtimeFolder->c_str(), 1);
  }
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");

  const QImage image = picture(out);
  // 1200 × 400 is the size when neither --width nor --height is given.
  ASSERT_EQ(image.size(), QSize(1200, 400));
  EXPECT_EQ(image.pixelColor(2, 2), QColor(0x10, 0x16, 0x1C));
  EXPECT_EQ(image, viewerChart(_flight, 0, QSize(1200, 400)));
}

TEST_F(PlotCommandTest, SizePointerAndHiddenCurvesAreThoseOfTheViewer) {
  const auto out = _folder / "lectura.png";
  // Options come in mixed order with the file among them; --hide optical,target leaves only the
  // measured curve, the {false, true, false} visibility below.
  const testing::CommandResult result = plot({"--width", "640", "--hover", "300.5,90", _flight.string(), "--height",
                                              "260", "--hide", "optical,target", "-o", out.string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const QImage image = picture(out);
  ASSERT_EQ(image.size(), QSize(640, 260));
  EXPECT_EQ(image, viewerChart(_flight, 0, QSize(640, 260), QPointF(300.5, 90), {false, true, false}));
  // Each inequality shows that the pointer and the hidden curves each change the picture.
  EXPECT_NE(image, viewerChart(_flight, 0, QSize(640, 260), std::nullopt, {false, true, false}));
  EXPECT_NE(image, viewerChart(_flight, 0, QSize(640, 260), QPointF(300.5, 90)));
}

// The flight accelerates for 51 samples and then governs: two bands behind the curves.
TEST_F(PlotCommandTest, PhasesOptionShadesThePhasesAsTheViewerDoes) {
  const auto out = _folder / "fases.png";
  const testing::CommandResult result = plot({_flight.string(), "--phases", "-o", out.string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const QImage image = picture(out);
  EXPECT_EQ(image, viewerChart(_flight, 0, QSize(1200, 400), std::nullopt, {}, true));
  // Without the overlay the picture differs, so the bands really are drawn.
  EXPECT_NE(image, viewerChart(_flight, 0, QSize(1200, 400)));
}

TEST_F(PlotCommandTest, SessionOptionPicksTheSessionById) {
  const auto file = _folder / "dos.vorq";
  writeFile(file, twoFlights());
  const auto out = _folder / "b.png";
  // vuelo-b is the file's second session, index 1.
  const testing::CommandResult result = plot({file.string(), "--session", "vuelo-b", "-o", out.string()});
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const QImage image = picture(out);
  EXPECT_EQ(image, viewerChart(file, 1, QSize(1200, 400)));
  EXPECT_NE(image, viewerChart(file, 0, QSize(1200, 400)));
}

TEST_F(PlotCommandTest, ReportsWhatIsWrongAndWritesNothing) {
  const auto out = _folder / "nada.png";
  const auto damaged = _folder / "roto.vorq";
  // Six bytes that do not form a valid Vorq file.
  writeFile(damaged, {'P', 'K', 3, 4, 0, 0});
  const auto noMeasured = _folder / "sin-medidas.vorq";
  // A flight whose channel list no longer names motor.measured_rpm.
  writeFile(noMeasured,
            testing::VorqFileBuilder::from(recordedFlight(20, 3))
                .replace("sessions/session-0001/channels.json", "\"motor.measured_rpm\"", "\"motor.other_rpm\"")
                .build());
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string message;
  };
  const std::string flight = _flight.string();
  // Only files that are read but hold invalid Vorq data exit with 1; every other case exits with
  // 2. 16384 × 16384 = 268,435,456 pixels keeps each side within its limit but exceeds the
  // 33,554,432-pixel total.
  const Case cases[] = {
      {{"-o", out.string()}, 2, "falta el archivo .vorq"},
      {{flight}, 2, "falta la imagen de salida"},
      {{flight, "-o", out.string(), "--width", "0"}, 2, "--width y --height deben estar entre 1 y 16384"},
      {{flight, "-o", out.string(), "--height", "20000"}, 2, "--width y --height deben estar entre 1 y 16384"},
      {{flight, "-o", out.string(), "--hover", "300"}, 2, "--hover debe ser X,Y: 300"},
      {{flight, "-o", out.string(), "--hover", "1,nan"}, 2, "--hover debe ser X,Y"},
      {{flight, "-o", out.string(), "--hide", "target,wings"}, 2, "--hide admite target, measured y optical"},
      {{flight, "-o", out.string(), "--zoom", "2"}, 2, "argumento no reconocido: --zoom"},
      {{flight, "-o", out.string(), "--width", "16384", "--height", "16384"},
       2,
       "la imagen no puede pasar de 33554432 píxeles"},
      {{(_folder / "no-existe.vorq").string(), "-o", out.string()},
       2,
       "No se pudo abrir el archivo Vorq: no se pudo leer " + (_folder / "no-existe.vorq").string() +
           ": el archivo no existe\n"},
      {{_folder.string(), "-o", out.string()}, 2, "no se pudo leer " + _folder.string() + ": es una carpeta\n"},
      {{"/dev/zero", "-o", out.string()}, 1, "Archivo Vorq no válido: El tamaño del archivo Vorq no es válido\n"},
      {{damaged.string(), "-o", out.string()}, 1, "Archivo Vorq no válido: "},
      {{flight, "--session", "session-0009", "-o", out.string()}, 2, "El archivo no tiene ninguna sesión session-0009"},
      {{noMeasured.string(), "-o", out.string()}, 2, "no tiene los canales motor.target_rpm y motor.measured_rpm"},
      {{flight, "-o", (_folder / "no-existe" / "x.png").string()},
       2,
       "No se pudo escribir el archivo " + (_folder / "no-existe" / "x.png").string() + " ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const testing::CommandResult result = plot(c.arguments);
    EXPECT_EQ(result.exitCode, c.exitCode);
    // Each message need only appear somewhere in standard error.
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
  // Every case writes to the same path, so one check covers them all.
  EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
}  // namespace vorq
