/*
 * Fixed texts naming the program, its build version from a compile-time macro, and its legal line.
 */
#include "ui/shell/application_info.h"

namespace vorq {

QString applicationName() {
  return QStringLiteral("Vorq KYR Telemetry");
}

QString applicationVersion() {
  return QStringLiteral(VORQ_VERSION_TEXT);
}

QString applicationLegalLine() {
  return QStringLiteral("Visor de telemetría del sistema Vorq KYR");
}

}  // namespace vorq
