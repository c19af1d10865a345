#include <QApplication>
#include <QLabel>
#include <QMainWindow>

// Placeholder window until the dashboard screens land: it opens and closes cleanly.
int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Vorq KYR Telemetry"));
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Vorq KYR Telemetry"));
  auto* label = new QLabel(QStringLiteral("Vorq KYR Telemetry"), &window);
  label->setAlignment(Qt::AlignCenter);
  window.setCentralWidget(label);
  window.resize(1280, 800);
  window.show();
  return QApplication::exec();
}
