#include "ui/viewer/flight_viewer_format.h"

#include <QDateTime>
#include <cstdlib>
#include <string>

#include "container/json_text.h"

namespace vorq {

namespace {

QString fromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The value as written in the file: the key an enumerated channel looks its names up by.
std::string storedText(const VorqValue& value) {
  switch (value.kind()) {
    case VorqValue::Kind::absent: return "null";
    case VorqValue::Kind::integer: return std::to_string(value.integer());
    case VorqValue::Kind::real: return json::realText(value.real());
    case VorqValue::Kind::boolean: return value.boolean() ? "true" : "false";
    case VorqValue::Kind::text: return std::string(value.text());
  }
  return {};
}

int audienceLevel(AudienceMode audience) {
  switch (audience) {
    case AudienceMode::basic: return 0;
    case AudienceMode::advanced: return 1;
    case AudienceMode::development: return 2;
  }
  return 0;
}

int channelLevel(const VorqTelemetryChannel& channel) {
  if (channel.audience == "basic") return 0;
  if (channel.audience == "development") return 2;
  return 1;
}

QString twoDigits(int value) {
  return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// Rounded down, so 14:07:09.999 still reads 14:07:09.
qint64 wholeSeconds(UtcTime time) {
  return std::chrono::floor<std::chrono::seconds>(time).time_since_epoch().count();
}

// At least four digits, as ISO 8601 writes years. Qt's calendar has no year 0 (1 BC comes right
// before AD 1), so years before AD 1 are counted the way the files count them: 0, -1, …
QString yearText(int year) {
  const int isoYear = year < 0 ? year + 1 : year;
  const QString digits = QString::number(std::abs(isoYear)).rightJustified(4, QLatin1Char('0'));
  return isoYear < 0 ? QLatin1Char('-') + digits : digits;
}

QString dateTimeText(const QDateTime& local) {
  const QDate date = local.date();
  const QTime clock = local.time();
  return QStringLiteral("%1/%2/%3 %4:%5:%6")
      .arg(twoDigits(date.day()), twoDigits(date.month()), yearText(date.year()), twoDigits(clock.hour()),
           twoDigits(clock.minute()), twoDigits(clock.second()));
}

}  // namespace

QString formatChannelValue(const VorqValue& value, const VorqTelemetryChannel& channel) {
  if (value.isAbsent()) return QStringLiteral("—");
  if (channel.valueType == "enum") {
    const std::string key = storedText(value);
    const auto name = channel.enumValues.find(key);
    return fromUtf8(name != channel.enumValues.end() ? std::string_view(name->second) : std::string_view(key));
  }
  switch (value.kind()) {
    case VorqValue::Kind::boolean: return value.boolean() ? QStringLiteral("Sí") : QStringLiteral("No");
    case VorqValue::Kind::real: return QString::number(value.real(), 'f', 2);
    case VorqValue::Kind::integer: return QString::number(value.integer());
    case VorqValue::Kind::text: return fromUtf8(value.text());
    case VorqValue::Kind::absent: break;
  }
  return QStringLiteral("—");
}

QString channelUnitText(const VorqTelemetryChannel& channel) {
  return channel.unit == "1" ? QString() : fromUtf8(channel.unit);
}

QString formatDateTime(const std::optional<UtcTime>& time, const QTimeZone& zone) {
  if (!time) return QStringLiteral("Fecha no disponible");
  return dateTimeText(QDateTime::fromSecsSinceEpoch(wholeSeconds(*time), zone));
}

QString formatDateTime(const std::optional<UtcTime>& time) {
  if (!time) return QStringLiteral("Fecha no disponible");
  // The C library's local time (TZ, then the system setting), as every other program shows it.
  return dateTimeText(QDateTime::fromSecsSinceEpoch(wholeSeconds(*time), Qt::LocalTime));
}

bool channelVisibleForAudience(const VorqTelemetryChannel& channel, AudienceMode audience) {
  return channelLevel(channel) <= audienceLevel(audience);
}

}  // namespace vorq
