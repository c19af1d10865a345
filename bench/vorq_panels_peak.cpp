// The memory of the viewer's chart panels on one of the largest sessions, measured in a process
// of its own.
//   vorq_panels_peak FILE            opens FILE as the viewer does: keeps it decoded, builds the
//                                    session's column store and the RPM chart's points, and
//                                    paints the RPM chart once.
//   vorq_panels_peak FILE --panels   the same, then makes all five panels from that store and
//                                    paints each under the chart.
// Prints the rows, the peak and the current resident memory in KiB. Run it both ways and
// compare: the panels must not copy the session's rows.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include "analysis/session_column_store.h"
#include "chart/chart_panel_content.h"
#include "chart/chart_panel_painter.h"
#include "chart/rpm_chart_painter.h"
#include "chart/session_rpm_series.h"
#include "container/vorq_telemetry_reader.h"

namespace {

long statusKiB(std::string_view field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field)) return std::stol(line.substr(field.size()));
  }
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2 || argc > 3) {
    std::cerr << "Uso: vorq_panels_peak ARCHIVO [--panels]\n";
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const bool panels = argc == 3 && std::string(argv[2]) == "--panels";

  std::optional<vorq::VorqTelemetryFile> file;
  {
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(argv[1]));
    std::ifstream(argv[1], std::ios::binary)
        .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file = vorq::VorqTelemetryReader::decode(bytes, argv[1]);
  }
  const vorq::VorqTelemetrySession& session = file->sessions.front();
  const auto store = std::make_shared<const vorq::analysis::SessionColumnStore>(session);
  const vorq::RpmChartSeries series = vorq::rpmChartSeries(session);

  const QSizeF chartSize(1500, 330);
  QImage chartImage(chartSize.toSize(), QImage::Format_ARGB32_Premultiplied);
  vorq::RpmChartPainter chart(QStringLiteral("Sans"));
  chart.setSamples(series);
  {
    QPainter painter(&chartImage);
    chart.paint(painter, chartSize, std::nullopt);
  }

  std::vector<std::unique_ptr<vorq::ChartPanelPainter>> painters;
  if (panels) {
    QImage panelImage(QSize(1500, 112), QImage::Format_ARGB32_Premultiplied);
    for (const vorq::ChartPanel panel : vorq::kChartPanels) {
      std::optional<vorq::ChartPanelContent> content = vorq::chartPanelContent(panel, store, session.configuration);
      if (!content) continue;
      auto painter = std::make_unique<vorq::ChartPanelPainter>(QStringLiteral("Sans"));
      painter->setContent(std::make_shared<const vorq::ChartPanelContent>(std::move(*content)));
      QPainter onImage(&panelImage);
      painter->paint(onImage, QSizeF(panelImage.size()), chart.geometryFor(chartSize), chart.timeTicksFor(chartSize),
                     {});
      painters.push_back(std::move(painter));
    }
  }
  std::cout << store->rowCount() << " rows, " << painters.size() << " panels: peak " << statusKiB("VmHWM:")
            << " KiB, resident " << statusKiB("VmRSS:") << " KiB\n";
  return 0;
}
