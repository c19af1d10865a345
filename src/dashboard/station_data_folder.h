#pragma once

#include <filesystem>

namespace vorq {

// Where the station keeps its own files: VORQ_DATA_DIR when set (tests, portable installs),
// otherwise the user's local data folder for the station ("~/.local/share/Vorq KYR Telemetry",
// "%LOCALAPPDATA%\Vorq KYR Telemetry"), the same for the window and the command line tool.
std::filesystem::path stationDataFolder();

// The recovery journals of recordings in progress or cut short.
std::filesystem::path recoveryFolder();

}  // namespace vorq
