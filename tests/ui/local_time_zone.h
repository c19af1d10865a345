#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace vorq::testing {

// Sets the process's local time zone (TZ) for one test and puts the previous one back, so dates
// shown in local time can be checked exactly. POSIX rule strings ("CET-1CEST,M3.5.0,M10.5.0/3")
// need no time-zone database.
class LocalTimeZone {
 public:
  explicit LocalTimeZone(const char* zone) {
    if (const char* previous = std::getenv("TZ")) _previous = previous;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~LocalTimeZone() {
    if (_previous) {
      ::setenv("TZ", _previous->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  LocalTimeZone(const LocalTimeZone&) = delete;
  LocalTimeZone& operator=(const LocalTimeZone&) = delete;

 private:
  std::optional<std::string> _previous;
};

}  // namespace vorq::testing
