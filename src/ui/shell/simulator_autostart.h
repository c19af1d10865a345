#pragma once

// A hidden switch for measuring and demonstrating the window under load: with the environment
// variable VORQ_AUTOSTART_SIMULATOR=1 the program starts the simulator at once and arms a
// session as soon as the simulated timer has identified itself, as a user would with two
// clicks. Used by scripts/measure-cpu.

namespace vorq {

class TelemetryDashboard;

inline constexpr const char* kAutostartSimulatorVariable = "VORQ_AUTOSTART_SIMULATOR";

// Does nothing unless the variable is "1".
void startSimulatorIfAsked(TelemetryDashboard& dashboard);

}  // namespace vorq
