/*
 * Converts between UtcTime and ISO 8601 text. Formatting splits a time into its UTC day and the
 * microseconds since midnight, always printing milliseconds and printing microseconds only when
 * they add anything. Parsing moves a Scanner cursor through the text field by field and collects
 * the date, time of day and optional offset in LocalFields. An explicit offset is subtracted from
 * the civil time, while text without one goes through the C library's mktime in the process's
 * local zone.
 */
#include "container/iso8601.h"

#include <array>
#include <cstdio>
#include <ctime>

namespace vorq {
namespace {

using namespace std::chrono;

// A cursor over the text that reads fixed-width digit groups.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : _text(text) {}

  [[nodiscard]] bool atEnd() const { return _at == _text.size(); }
  [[nodiscard]] char peek() const { return atEnd() ? '\0' : _text[_at]; }
  [[nodiscard]] bool peekDigit() const { return !atEnd() && _isDigit(_text[_at]); }

  bool skip(char c) {
    // peek() yields '\0' at the end, so the atEnd test keeps skip('\0') from moving past the text.
    if (peek() == c && !atEnd()) {
      ++_at;
      return true;
    }
    return false;
  }

  // Exactly `width` digits.
  std::optional<int> digits(std::size_t width) {
    // _at never passes the size, so this subtraction cannot wrap. A failure here or in the loop
    // leaves the cursor where it was.
    if (_text.size() - _at < width) {
      return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const char c = _text[_at + i];
      if (!_isDigit(c)) {
        return std::nullopt;
      }
      value = value * 10 + (c - '0');
    }
    _at += width;
    return value;
  }

  // One or more digits read as a fraction of a second, kept to the microsecond.
  std::optional<int> fractionMicroseconds() {
    if (!peekDigit()) {
      return std::nullopt;
    }
    int micros = 0;
    // The first digit weighs 100000 microseconds, so ".12" gives 120000. After six digits scale
    // reaches 0, and further digits are consumed but add nothing.
    int scale = 100000;
    while (peekDigit()) {
      micros += (_text[_at] - '0') * scale;
      scale /= 10;
      ++_at;
    }
    return micros;
  }

 private:
  static bool _isDigit(char c) { return c >= '0' && c <= '9'; }

  std::string_view _text;
  std::size_t _at = 0;
};

// Holds the fields as read, before any zone is applied; time fields the text omits stay zero.
struct LocalFields {
  year_month_day date;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int micros = 0;
};

// The platform's time zone rules, through the C library: local civil time to UTC.
std::optional<UtcTime> localToUtc(const LocalFields& fields) {
  std::tm broken{};
  broken.tm_year = static_cast<int>(fields.date.year()) - 1900;
  broken.tm_mon = static_cast<int>(static_cast<unsigned>(fields.date.month())) - 1;
  broken.tm_mday = static_cast<int>(static_cast<unsigned>(fields.date.day()));
  broken.tm_hour = fields.hour;
  broken.tm_min = fields.minute;
  broken.tm_sec = fields.second;
  // A value of -1 lets mktime decide from the zone's rules whether daylight time applies.
  broken.tm_isdst = -1;
  const std::time_t seconds = std::mktime(&broken);
  // A result of -1 is also a real instant, one second before the epoch, so it counts as failure
  // only when the normalised year is not 1969.
  if (seconds == static_cast<std::time_t>(-1) && broken.tm_year != 69) {
    return std::nullopt;
  }
  // mktime works in whole seconds, so the fraction is added back afterwards.
  return UtcTime(microseconds(static_cast<std::int64_t>(seconds) * 1'000'000 + fields.micros));
}

}  // namespace

std::string formatIso8601Utc(UtcTime time) {
  // Flooring rather than truncating keeps the time since midnight non-negative for instants before
  // 1970.
  const auto day = floor<days>(time);
  const year_month_day date(day);
  const auto sinceMidnight = time - day;
  const auto totalMicros = sinceMidnight.count();
  // For example, 09:05:07.120005 is 32707120005 microseconds after midnight, which gives 9, 5, 7
  // and 120005.
  const auto hour = totalMicros / 3'600'000'000;
  const auto minute = totalMicros / 60'000'000 % 60;
  const auto second = totalMicros / 1'000'000 % 60;
  const auto micros = totalMicros % 1'000'000;

  std::array<char, 48> buffer{};
  int length = std::snprintf(
      buffer.data(), buffer.size(), "%04d-%02u-%02uT%02lld:%02lld:%02lld.%03lld", static_cast<int>(date.year()),
      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), static_cast<long long>(hour),
      static_cast<long long>(minute), static_cast<long long>(second), static_cast<long long>(micros / 1000));
  std::string text(buffer.data(), static_cast<std::size_t>(length));
  // Three more digits follow only when the microseconds are not whole milliseconds: 120000 prints
  // as ".120" and 120005 as ".120005".
  if (micros % 1000 != 0) {
    length = std::snprintf(buffer.data(), buffer.size(), "%03lld", static_cast<long long>(micros % 1000));
    text.append(buffer.data(), static_cast<std::size_t>(length));
  }
  text.push_back('Z');
  return text;
}

std::optional<UtcTime> parseIso8601(std::string_view text) {
  Scanner scan(text);
  LocalFields fields;

  const auto year = scan.digits(4);
  if (!year) {
    return std::nullopt;
  }
  // A dash after the year selects the extended form, which then requires a dash after the month as
  // well, so "2025-0301" is refused.
  const bool extended = scan.skip('-');
  const auto month = scan.digits(2);
  if (!month || (extended && !scan.skip('-'))) {
    return std::nullopt;
  }
  const auto day = scan.digits(2);
  if (!day) {
    return std::nullopt;
  }
  fields.date = year_month_day(std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                               std::chrono::day(static_cast<unsigned>(*day)));
  // ok() refuses impossible days such as 2025-02-30.
  if (!fields.date.ok()) {
    return std::nullopt;
  }

  std::optional<minutes> offset;
  if (!scan.atEnd()) {
    if (!scan.skip('T') && !scan.skip(' ')) {
      return std::nullopt;
    }
    const auto hour = scan.digits(2);
    if (!hour) {
      return std::nullopt;
    }
    fields.hour = *hour;
    // Minutes and seconds are each optional. A colon or a following digit means one is present, so
    // "09", "0905" and "09:05" all read.
    if (scan.skip(':') || scan.peekDigit()) {
      const auto minute = scan.digits(2);
      if (!minute) {
        return std::nullopt;
      }
      fields.minute = *minute;
      if (scan.skip(':') || scan.peekDigit()) {
        const auto second = scan.digits(2);
        if (!second) {
          return std::nullopt;
        }
        fields.second = *second;
        if (scan.skip('.') || scan.skip(',')) {
          const auto micros = scan.fractionMicroseconds();
          if (!micros) {
            return std::nullopt;
          }
          fields.micros = *micros;
        }
      }
    }
    // Ranges are checked only after every field is read, and "24:00" and a seconds value of 60 are
    // refused.
    if (fields.hour > 23 || fields.minute > 59 || fields.second > 59) {
      return std::nullopt;
    }

    if (scan.skip('Z')) {
      offset = minutes(0);
    } else if (scan.peek() == '+' || scan.peek() == '-') {
      const bool negative = scan.peek() == '-';
      // Consumes the sign that was just examined.
      scan.skip(scan.peek());
      const auto offsetHours = scan.digits(2);
      if (!offsetHours || *offsetHours > 23) {
        return std::nullopt;
      }
      int offsetMinutes = 0;
      if (scan.skip(':') || scan.peekDigit()) {
        const auto value = scan.digits(2);
        if (!value || *value > 59) {
          return std::nullopt;
        }
        offsetMinutes = *value;
      }
      // For example, "-05:30" gives -330 minutes.
      offset = minutes((negative ? -1 : 1) * (*offsetHours * 60 + offsetMinutes));
    }
    // Anything left after the time or offset makes the whole text invalid.
    if (!scan.atEnd()) {
      return std::nullopt;
    }
  }

  // Text with no Z and no offset is local time, and a date alone is local midnight.
  if (!offset) {
    return localToUtc(fields);
  }
  const UtcTime civil = sys_days(fields.date) + hours(fields.hour) + minutes(fields.minute) + seconds(fields.second) +
                        microseconds(fields.micros);
  // Subtracting the offset turns civil time into UTC, so "09:00+02:00" becomes 07:00Z.
  return civil - *offset;
}

}  // namespace vorq
