#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <charconv>
#include <cmath>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/flight_analysis.h"
#include "chart/chart_phase_overlay.h"
#include "chart/rpm_chart_painter.h"
#include "chart/session_rpm_series.h"
#include "cli/argument_reader.h"
#include "cli/commands.h"
#include "cli/replaced_file.h"
#include "cli/terminal_text.h"
#include "cli/vorq_file_loading.h"
#include "container/path_text.h"
#include "look/embedded_font.h"

namespace vorq::cli {
namespace {

constexpr std::string_view kUsage =
    "vorq plot ARCHIVO.vorq [--session ID] -o SALIDA.png [--width W] [--height H] [--hover X,Y]\n"
    "          [--hide target,measured,optical] [--phases]";
constexpr int kDefaultWidth = 1200;
constexpr int kDefaultHeight = 400;
// Beyond these a picture of a flight is no longer something to post, only a memory hog: the
// largest image is 128 MiB of pixels, under 300 MiB at the peak with its PNG.
constexpr long long kLargestSide = 16'384;
constexpr long long kLargestArea = 32LL * 1024 * 1024;
// The window's background, so the picture looks as it does on screen.
const QColor kWindowBackground(0x10, 0x16, 0x1C);

struct PlotRequest {
  std::string path;
  std::optional<std::string> sessionId;
  std::string output;
  QSize size;
  std::optional<QPointF> pointer;
  RpmCurveVisibility curves;
  // The timer's phases as bands and its faults as marked lines, as the viewer shows them.
  bool phases = false;
};

std::optional<double> parseReal(std::string_view text) {
  double value = 0.0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || result.ec != std::errc{} || result.ptr != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<QPointF> parsePoint(std::string_view text) {
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<double> x = parseReal(text.substr(0, comma));
  const std::optional<double> y = parseReal(text.substr(comma + 1));
  if (!x || !y) {
    return std::nullopt;
  }
  return QPointF(*x, *y);
}

std::optional<RpmCurveVisibility> parseHiddenCurves(std::string_view text) {
  RpmCurveVisibility curves;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view name = text.substr(0, comma);
    if (name == "target") {
      curves.showTarget = false;
    } else if (name == "measured") {
      curves.showMeasured = false;
    } else if (name == "optical") {
      curves.showOptical = false;
    } else {
      return std::nullopt;
    }
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
  }
  return curves;
}

int usageError(const std::string& message) {
  std::cerr << "vorq plot: " << terminalText(message) << "\nUso: " << kUsage << "\n";
  return kExitOtherFailure;
}

int failure(const std::string& message) {
  std::cerr << "vorq plot: " << terminalText(message) << "\n";
  return kExitOtherFailure;
}

// Draws the chart the way the flight viewer does at zoom 1: the same samples, the same painter,
// over the window's background.
QImage drawChart(const VorqTelemetrySession& session, const PlotRequest& request) {
  QImage image(request.size, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) {
    return image;
  }
  image.fill(kWindowBackground);
  const RpmChartSeries samples = rpmChartSeries(session);
  RpmChartPainter painter(themeFontFamily());
  painter.setSamples(samples);
  painter.setCurveVisibility(request.curves);
  if (request.phases) {
    painter.setPhaseOverlay(std::make_shared<const ChartPhaseOverlay>(chartPhaseOverlay(analyseSession(session))));
  }
  QPainter canvas(&image);
  painter.paint(canvas, QSizeF(request.size), request.pointer);
  canvas.end();
  // Opaque everywhere (an opaque background painted over), so the premultiplied pixels already
  // are RGB32 ones: relabelled in place, without a second image's worth of memory.
  image.reinterpretAsFormat(QImage::Format_RGB32);
  return image;
}

int plot(const PlotRequest& request) {
  int exitCode = 0;
  const std::optional<VorqTelemetryFile> file = loadVorqFile(request.path, exitCode);
  if (!file) {
    return exitCode;
  }

  const VorqTelemetrySession* session = &file->sessions.front();
  if (request.sessionId) {
    session = nullptr;
    for (const VorqTelemetrySession& candidate : file->sessions) {
      if (candidate.id == *request.sessionId) {
        session = &candidate;
        break;
      }
    }
    if (session == nullptr) {
      return failure("El archivo no tiene ninguna sesión " + *request.sessionId);
    }
  }
  if (!hasRpmChart(*session)) {
    return failure("La sesión " + session->id +
                   " no tiene los canales motor.target_rpm y motor.measured_rpm: el visor no muestra su gráfico");
  }

  const QImage image = drawChart(*session, request);
  if (image.isNull()) {
    return failure("No hay memoria para una imagen de " + std::to_string(request.size.width()) + " × " +
                   std::to_string(request.size.height()));
  }
  QByteArray png;
  QBuffer encoded(&png);
  if (!encoded.open(QIODevice::WriteOnly) || !image.save(&encoded, "PNG")) {
    return failure("No se pudo codificar la imagen PNG");
  }
  // Written aside and renamed into place, so a failed write never leaves half a picture.
  ReplacedFile output(pathFromUtf8(request.output));
  if (!output.stream().write(png.constData(), png.size()) || !output.commit()) {
    return failure(output.error());
  }
  return 0;
}

}  // namespace

int runPlot(const Arguments& arguments) {
  ArgumentReader reader(arguments);
  PlotRequest request;
  request.sessionId = reader.option("--session");
  const std::optional<std::string> output = reader.option("-o");
  const long long width = reader.integerOption("--width", kDefaultWidth);
  const long long height = reader.integerOption("--height", kDefaultHeight);
  const std::optional<std::string> pointer = reader.option("--hover");
  const std::optional<std::string> hidden = reader.option("--hide");
  request.phases = reader.flag("--phases");
  const std::optional<std::string> path = reader.positional();
  if (!reader.finish(kUsage)) {
    return 2;
  }
  if (!path) {
    return usageError("falta el archivo .vorq");
  }
  if (!output || output->empty()) {
    return usageError("falta la imagen de salida (-o SALIDA.png)");
  }
  if (width < 1 || width > kLargestSide || height < 1 || height > kLargestSide) {
    return usageError("--width y --height deben estar entre 1 y " + std::to_string(kLargestSide));
  }
  if (width * height > kLargestArea) {
    return usageError("la imagen no puede pasar de " + std::to_string(kLargestArea) + " píxeles (--width × --height)");
  }
  if (pointer) {
    request.pointer = parsePoint(*pointer);
    if (!request.pointer) {
      return usageError("--hover debe ser X,Y: " + *pointer);
    }
  }
  if (hidden) {
    const std::optional<RpmCurveVisibility> curves = parseHiddenCurves(*hidden);
    if (!curves) {
      return usageError("--hide admite target, measured y optical separados por comas: " + *hidden);
    }
    request.curves = *curves;
  }
  request.path = *path;
  request.output = *output;
  request.size = QSize(static_cast<int>(width), static_cast<int>(height));

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
  // Drawing into an image needs fonts but no screen; elsewhere the native platform serves
  // fonts without showing anything.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
#endif
  int argc = 1;
  char name[] = "vorq";
  char* argv[] = {name, nullptr};
  const QGuiApplication application(argc, argv);
  return plot(request);
}

}  // namespace vorq::cli
