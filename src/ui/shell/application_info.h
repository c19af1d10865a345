#pragma once

#include <QString>

// Who the program says it is: in the platform's application list, the header's title line and
// the about box.

namespace vorq {

[[nodiscard]] QString applicationName();     // "Vorq KYR Telemetry"
[[nodiscard]] QString applicationVersion();  // "0.17.3+29", the same text saved files carry
[[nodiscard]] QString applicationLegalLine();

}  // namespace vorq
