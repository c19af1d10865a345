#include "recovery/recovery_journal_reader.h"

#include <simdjson.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>

#include "container/iso8601.h"
#include "container/path_text.h"
#include "recovery/recovery_journal_lines.h"

namespace vorq {
namespace {

// Far above the largest session a file may hold (about 150 bytes a row).
constexpr std::uintmax_t kMaxJournalBytes = std::uintmax_t{1} << 30;
// Cells in a sample row; this must match what appendSample writes.
constexpr std::size_t kSampleFields = 24;

[[noreturn]] void fail(const std::filesystem::path& path, const std::string& what) {
  // Names only the file, not its folder.
  throw RecoveryJournalError("El diario de recuperación " + utf8Text(path.filename()) + " " + what);
}

// The whole file, followed by the padding the JSON parser may read past a line's end.
std::string readPadded(const std::filesystem::path& path) {
  std::ifstream input(path, std::ios::binary);
  if (!input) {
    fail(path, "no se puede leer");
  }
  std::string bytes;
  std::array<char, 1 << 16> piece{};
  // The last `read` fails on a short piece but still sets `gcount`, so that piece is kept. The
  // size is checked after each 64 KiB piece, so reading stops at most one piece past the limit.
  while (input.read(piece.data(), piece.size()) || input.gcount() > 0) {
    bytes.append(piece.data(), static_cast<std::size_t>(input.gcount()));
    if (bytes.size() > kMaxJournalBytes) {
      fail(path, "es demasiado grande");
    }
  }
  // `bad()` separates a real read error from the normal failure at end of file.
  if (input.bad()) {
    fail(path, "no se puede leer");
  }
  // After this, at least SIMDJSON_PADDING bytes follow the end of any line, the last one included.
  bytes.append(simdjson::SIMDJSON_PADDING, ' ');
  return bytes;
}

// Holds a reference to the caller's path, so a reader must not outlive that path; one is made for
// each line.
class LineReader {
 public:
  LineReader(const std::filesystem::path& path, std::size_t line) : _path(path), _line(line) {}

  [[noreturn]] void damaged() const { fail(_path, "está dañado en la línea " + std::to_string(_line)); }

  std::int64_t integer(simdjson::dom::element element) const {
    std::int64_t value = 0;
    // A real number, a value outside the int64 range or a non-number all count as damage.
    if (element.get_int64().get(value) != simdjson::SUCCESS) {
      damaged();
    }
    return value;
  }

  // Not-a-number and the infinities were written as null.
  double real(simdjson::dom::element element) const {
    if (element.is_null()) {
      return std::numeric_limits<double>::quiet_NaN();
    }
    double value = 0.0;
    if (element.get_double().get(value) != simdjson::SUCCESS) {
      damaged();
    }
    return value;
  }

  bool flag(simdjson::dom::element element) const {
    const std::int64_t value = integer(element);
    if (value != 0 && value != 1) {
      damaged();
    }
    return value == 1;
  }

  template <typename Enumeration, std::size_t Count>
  Enumeration enumeration(simdjson::dom::element element, const std::array<Enumeration, Count>& values) const {
    const std::int64_t index = integer(element);
    // Indices outside the table are damage, so a corrupted number never reaches the array.
    if (index < 0 || static_cast<std::size_t>(index) >= Count) {
      damaged();
    }
    return values[static_cast<std::size_t>(index)];
  }

  std::string text(simdjson::dom::object object, std::string_view key) const {
    std::string_view value;
    // A missing key and a non-string value are both damage.
    if (object[key].get_string().get(value) != simdjson::SUCCESS) {
      damaged();
    }
    return std::string(value);
  }

  std::int64_t integer(simdjson::dom::object object, std::string_view key) const {
    simdjson::dom::element element;
    if (object[key].get(element) != simdjson::SUCCESS) {
      damaged();
    }
    return integer(element);
  }

  TelemetrySample sample(simdjson::dom::array row) const {
    // Exactly 24 cells, so a row from another layout is rejected rather than misread.
    if (row.size() != kSampleFields) {
      damaged();
    }
    std::array<simdjson::dom::element, kSampleFields> cells;
    std::size_t at = 0;
    // Copied into a fixed array so each field can be read by position.
    for (const simdjson::dom::element cell : row) {
      cells[at++] = cell;
    }
    TelemetrySample sample;
    sample.elapsed = std::chrono::microseconds(integer(cells[0]));
    // A null sequence leaves the optional empty, as the writer's null meant.
    if (!cells[1].is_null()) {
      sample.sequence = integer(cells[1]);
    }
    sample.targetRpm = integer(cells[2]);
    sample.measuredRpm = integer(cells[3]);
    sample.commandDshot = integer(cells[4]);
    sample.telemetryValidFrames = integer(cells[5]);
    sample.telemetryCrcErrors = integer(cells[6]);
    sample.telemetryNoResponse = integer(cells[7]);
    sample.state = enumeration(cells[8], kTimerStates);
    sample.degraded = flag(cells[9]);
    sample.governorActive = flag(cells[10]);
    sample.governorErrorRpm = integer(cells[11]);
    sample.governorCorrectionDshot = real(cells[12]);
    sample.governorWorkingDshot = integer(cells[13]);
    sample.governorProportional = real(cells[14]);
    sample.governorIntegral = real(cells[15]);
    sample.governorOutputDshot = integer(cells[16]);
    sample.faultReason = enumeration(cells[17], kFaultReasons);
    sample.opticalRawRpm = integer(cells[18]);
    sample.opticalFilteredRpm = integer(cells[19]);
    sample.opticalValid = flag(cells[20]);
    sample.opticalPulses = integer(cells[21]);
    sample.opticalRejectedRearm = integer(cells[22]);
    sample.opticalRejectedPeriod = integer(cells[23]);
    return sample;
  }

  DeviceIdentity identity(simdjson::dom::object object) const {
    return DeviceIdentity{
        .hardwareId = integer(object, "hardwareId"),
        .modelCode = integer(object, "modelCode"),
        .advertisedName = text(object, "advertisedName"),
        .firmwareVersion = text(object, "firmwareVersion"),
        .telemetryProtocolVersion = integer(object, "telemetryProtocolVersion"),
    };
  }

  FlightConfiguration configuration(simdjson::dom::object object) const {
    simdjson::dom::element ramp;
    simdjson::dom::element labMode;
    // These two are fetched as elements because `enumeration` and `flag` take elements, not keys;
    // a missing one is damage.
    if (object["rampProfile"].get(ramp) != simdjson::SUCCESS ||
        object["diagnosticsLabMode"].get(labMode) != simdjson::SUCCESS) {
      damaged();
    }
    return FlightConfiguration{
        .flightDelayS = integer(object, "flightDelayS"),
        .flightDurationS = integer(object, "flightDurationS"),
        .motorTargetRpm = integer(object, "motorTargetRpm"),
        .motorKvRpmPerV = integer(object, "motorKvRpmPerV"),
        .motorPoles = integer(object, "motorPoles"),
        .batteryCells = integer(object, "batteryCells"),
        .rampProfile = enumeration(ramp, kRampProfiles),
        .escDshotLimit = integer(object, "escDshotLimit"),
        .diagnosticsLabMode = flag(labMode),
        .diagnosticsLabFlags = integer(object, "diagnosticsLabFlags"),
    };
  }

  void header(simdjson::dom::element element, RecoveredSession& session) const {
    simdjson::dom::object object;
    std::string_view format;
    if (element.get_object().get(object) != simdjson::SUCCESS ||
        object["format"].get_string().get(format) != simdjson::SUCCESS || format != journal::kFormatName) {
      fail(_path, "no es un diario de recuperación de Vorq Telemetry");
    }
    // A journal of another version is refused as a whole, before any of its fields are read.
    if (integer(object, "version") != journal::kVersion) {
      fail(_path, "es de una versión no compatible");
    }
    const std::optional<UtcTime> startedAt = parseIso8601(text(object, "startedAtUtc"));
    if (!startedAt) {
      damaged();
    }
    session.startedAtUtc = *startedAt;
    session.sourceType = text(object, "sourceType");
    simdjson::dom::element port;
    if (object["port"].get(port) != simdjson::SUCCESS) {
      damaged();
    }
    // Null means no port; any value other than a string is damage.
    if (!port.is_null()) {
      std::string_view name;
      if (port.get_string().get(name) != simdjson::SUCCESS) {
        damaged();
      }
      session.port = std::string(name);
    }
  }

 private:
  const std::filesystem::path& _path;
  std::size_t _line;
};

}  // namespace

RecoveredSession readRecoveryJournal(const std::filesystem::path& path) {
  const std::string bytes = readPadded(path);
  // The real file size, so the line search never runs into the padding.
  const std::size_t size = bytes.size() - simdjson::SIMDJSON_PADDING;
  simdjson::dom::parser parser;
  RecoveredSession session;
  std::size_t start = 0;
  std::size_t line = 0;
  while (start < size) {
    const void* feed = std::memchr(bytes.data() + start, '\n', size - start);
    if (feed == nullptr) {
      // Cut by a crash in the middle of a write: everything before it is whole.
      break;
    }
    const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(feed) - bytes.data());
    ++line;
    const LineReader reader(path, line);
    simdjson::dom::element element;
    // Parses in place, relying on the padding that readPadded guarantees after each line. An empty
    // line between two line feeds does not parse and counts as damage.
    if (parser.parse(bytes.data() + start, end - start, false).get(element) != simdjson::SUCCESS) {
      reader.damaged();
    }
    // Only the first complete line is read as the header; a bad header throws before any sample is
    // kept.
    if (line == 1) {
      reader.header(element, session);
    } else if (element.is_array()) {
      // `is_array` was checked on the line above, so the unchecked `value_unsafe` read is valid
      // here.
      session.samples.push_back(reader.sample(element.get_array().value_unsafe()));
    } else if (simdjson::dom::object object; element.get_object().get(object) == simdjson::SUCCESS) {
      simdjson::dom::object inner;
      if (object["identity"].get_object().get(inner) == simdjson::SUCCESS) {
        session.identity = reader.identity(inner);
      } else if (object["configuration"].get_object().get(inner) == simdjson::SUCCESS) {
        session.configuration = reader.configuration(inner);
      } else {
        // An object with neither known key is damage.
        reader.damaged();
      }
    } else {
      reader.damaged();
    }
    start = end + 1;
  }
  // No complete line means there is no header: the file is empty or holds only a cut first line.
  if (line == 0) {
    fail(path, "está vacío");
  }
  return session;
}

}  // namespace vorq
