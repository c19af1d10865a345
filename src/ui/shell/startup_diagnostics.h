#pragma once

#include <QString>
#include <functional>
#include <ostream>
#include <vector>

// Start-up runs a few independent components (the embedded assets, the serial library). A
// component that fails costs only its own feature: it gets one line on the console, naming it
// and the error, and start-up goes on.

namespace vorq {

struct StartupComponent {
  QString name;  // as the console line names it: "biblioteca libserialport"
  // Throws a std::exception whose what() says what went wrong.
  std::function<void()> start;
};

// Starts each component in order and returns how many failed.
int startComponents(const std::vector<StartupComponent>& components, std::ostream& console);

}  // namespace vorq
