/*
 * Starts each component in order and catches whatever its start throws. A failure only writes one
 * console line and counts it, and the remaining components still run.
 */
#include "ui/shell/startup_diagnostics.h"

#include <exception>

#include "ui/shell/application_info.h"

namespace vorq {

int startComponents(const std::vector<StartupComponent>& components, std::ostream& console) {
  int failures = 0;
  for (const StartupComponent& component : components) {
    try {
      component.start();
    } catch (const std::exception& error) {
      ++failures;
      console << applicationName().toStdString() << ": no se pudo iniciar " << component.name.toStdString() << ": "
              << error.what() << '\n';
    } catch (...) {
      ++failures;
      console << applicationName().toStdString() << ": no se pudo iniciar " << component.name.toStdString()
              << ": error desconocido\n";
    }
  }
  // Flushed so every failure line is written out before the count is returned.
  console.flush();
  return failures;
}

}  // namespace vorq
