#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart/rpm_chart_painter.h"
#include "chart/session_rpm_series.h"
#include "cli/argument_reader.h"
#include "cli/commands.h"
#include "container/vorq_telemetry_reader.h"
#include "look/embedded_font.h"

namespace vorq::cli {
namespace {

constexpr std::string_view kUsage =
    "vorq plot ARCHIVO.vorq [--session ID] -o SALIDA.png [--width W] [--height H] [--hover X,Y]\n"
    "          [--hide target,measured,optical]";
constexpr int kDefaultWidth = 1200;
constexpr int kDefaultHeight = 400;
// Beyond this a picture of a flight is no longer something to post, only a memory hog.
constexpr long long kLargestSide = 16'384;
// The window's background, so the picture looks as it does on screen.
const QColor kWindowBackground(0x10, 0x16, 0x1C);

struct PlotRequest {
  std::string path;
  std::optional<std::string> sessionId;
  std::string output;
  QSize size;
  std::optional<QPointF> pointer;
  RpmCurveVisibility curves;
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
  std::cerr << "vorq plot: " << message << "\nUso: " << kUsage << "\n";
  return 2;
}

int failure(const std::string& message) {
  std::cerr << "vorq plot: " << message << "\n";
  return 1;
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) {
    return std::nullopt;
  }
  return bytes;
}

std::string displayName(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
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
  QPainter canvas(&image);
  painter.paint(canvas, QSizeF(request.size), request.pointer);
  canvas.end();
  return image.convertToFormat(QImage::Format_RGB32);
}

int plot(const PlotRequest& request) {
  const std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(request.path);
  if (!bytes) {
    return failure("No se pudo leer el archivo " + request.path);
  }
  VorqTelemetryFile file;
  try {
    file = VorqTelemetryReader::decode(*bytes, displayName(request.path));
  } catch (const VorqFormatError& error) {
    return failure(std::string("Archivo Vorq no válido: ") + error.what());
  } catch (const std::exception& error) {
    return failure(std::string("No se pudo abrir el archivo Vorq: ") + error.what());
  }

  const VorqTelemetrySession* session = &file.sessions.front();
  if (request.sessionId) {
    session = nullptr;
    for (const VorqTelemetrySession& candidate : file.sessions) {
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
  // Written aside and renamed into place, so a failed write never leaves half a picture.
  QSaveFile output(QString::fromLocal8Bit(request.output));
  if (!output.open(QIODevice::WriteOnly) || !image.save(&output, "PNG") || !output.commit()) {
    return failure("No se pudo escribir el archivo " + request.output + ": " + output.errorString().toStdString());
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
