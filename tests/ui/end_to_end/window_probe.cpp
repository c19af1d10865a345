// A test tool, run inside the same X display as the program under test: grabs one of its
// windows and reports how many pixels are close to a colour, so a script can tell what the
// window shows (a recorded flight's RPM curve, say) without reaching into the program.
//
//   vorq_window_probe WINDOW_ID RRGGBB [PNG]
//
// Prints "pixels RRGGBB: N"; with PNG also saves the grab there, for a person to look at.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[]) {
  if (argc < 3) {
    std::fprintf(stderr, "uso: vorq_window_probe WINDOW_ID RRGGBB [PNG]\n");
    return 2;
  }
  QGuiApplication application(argc, argv);
  const auto window = static_cast<WId>(std::strtoull(argv[1], nullptr, 0));
  const QColor wanted(QStringLiteral("#") + QString::fromLatin1(argv[2]));
  const QImage image = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
  if (image.isNull() || !wanted.isValid()) {
    std::fprintf(stderr, "no se pudo capturar la ventana %s\n", argv[1]);
    return 1;
  }
  // Antialiased edges blend into the background, so only near matches count.
  constexpr int kTolerance = 24;
  long matches = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (std::abs(pixel.red() - wanted.red()) <= kTolerance &&
          std::abs(pixel.green() - wanted.green()) <= kTolerance &&
          std::abs(pixel.blue() - wanted.blue()) <= kTolerance) {
        ++matches;
      }
    }
  }
  if (argc > 3) image.save(QString::fromLocal8Bit(argv[3]));
  std::printf("pixels %s: %ld\n", argv[2], matches);
  return 0;
}
