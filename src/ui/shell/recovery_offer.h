#pragma once

#include <filesystem>

class QWidget;

namespace vorq {

class TelemetryDashboard;

// At start, when recordings that were never saved wait in `folder`, asks once what to do with
// them, listing each (start, device, length, samples): "Recuperar" makes the newest one the live
// workspace's recorded session, ready to save; "Descartar" deletes them all after a second
// question; "Más tarde" keeps them for the next start. Returns at once.
void offerUnsavedRecordings(QWidget* parent, TelemetryDashboard& dashboard, const std::filesystem::path& folder);

}  // namespace vorq
