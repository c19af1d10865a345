/*
 * Installs a process-wide Qt message handler that discards debug, info, warning and critical
 * messages and prints only fatal ones to standard error.
 */
#include "cli/qt_messages.h"

#include <QString>
#include <QtGlobal>
#include <iostream>

#include "cli/terminal_text.h"

namespace vorq::cli {
namespace {

void dropAllButFatal(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtFatalMsg) {
    std::cerr << "vorq: error interno de Qt (" << terminalText(message.toStdString()) << ")" << std::endl;
  }
}

}  // namespace

void silenceQtDiagnostics() {
  qInstallMessageHandler(dropAllButFatal);
}

}  // namespace vorq::cli
