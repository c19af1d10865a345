#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace vorq::testing {

// Sets the process's local time zone (TZ) for one test and puts the previous one back, so dates
// shown in local time can be checked exactly. POSIX rule strings ("CET-1CEST,M3.5.0,M10.5.0/3")
// need no time-zone database. Windows' C library takes only the zone's names and offset from
// TZ, not its summer-time rules.
class LocalTimeZone {
 public:
  explicit LocalTimeZone(const char* zone) {
    if (const char* previous = std::getenv("TZ")) _previous = previous;
    _set(zone);
  }
  ~LocalTimeZone() { _set(_previous ? _previous->c_str() : nullptr); }
  LocalTimeZone(const LocalTimeZone&) = delete;
  LocalTimeZone& operator=(const LocalTimeZone&) = delete;

 private:
  // nullptr clears the variable.
  static void _set(const char* zone) {
#ifdef _WIN32
    _putenv_s("TZ", zone != nullptr ? zone : "");
    _tzset();
#else
    if (zone != nullptr) {
      ::setenv("TZ", zone, 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
#endif
  }

  std::optional<std::string> _previous;
};

}  // namespace vorq::testing
