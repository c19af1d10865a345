/*
 * Hands the command line to the application and returns its exit code.
 */
#include "ui/shell/vorq_telemetry_app.h"

int main(int argc, char* argv[]) {
  vorq::VorqTelemetryApp application(argc, argv);
  return application.run();
}
