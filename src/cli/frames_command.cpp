#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <vector>

#include "cli/argument_reader.h"
#include "cli/commands.h"
#include "cli/packet_json.h"
#include "cli/standard_streams.h"
#include "cli/terminal_text.h"
#include "container/path_text.h"
#include "telemetry/telemetry_frame_parser.h"

namespace vorq::cli {
namespace {

constexpr std::string_view kUsage = "vorq frames [--chunk N] [FILE|-]";
// A source hands the parser a few bytes or a few kilobytes at a time; beyond this a chunk only
// costs memory.
constexpr long long kLargestChunk = 16LL * 1024 * 1024;

// `source` is "el archivo NOMBRE" or "la entrada estándar".
int readFailure(const std::string& source, int error) {
  std::string reason;
  switch (error) {
    case ENOENT: reason = "el archivo no existe"; break;
    case EACCES: reason = "permiso denegado"; break;
    case EISDIR: reason = "es una carpeta"; break;
    default: reason = error == 0 ? "error de lectura" : std::string("error del sistema (") + std::strerror(error) + ")";
  }
  std::cerr << terminalText("No se pudo leer " + source + ": " + reason) << "\n";
  return 1;
}

}  // namespace

// Decodes a captured link dump the way a source does: one parser fed chunk by chunk.
int runFrames(const Arguments& arguments) {
  ArgumentReader reader(arguments);
  const long long chunk = reader.integerOption("--chunk", 4096);
  const std::string path = reader.positional("-");
  if (!reader.finish(kUsage)) {
    return 2;
  }
  if (chunk < 1 || chunk > kLargestChunk) {
    std::cerr << "vorq frames: --chunk debe ser un número entero entre 1 y " << kLargestChunk << "\n";
    return 2;
  }

  std::ifstream file;
  std::istream* input = &std::cin;
  if (path != "-") {
    const std::filesystem::path dump = pathFromUtf8(path);
    std::error_code ignored;
    if (std::filesystem::is_directory(dump, ignored)) {
      return readFailure("el archivo " + path, EISDIR);
    }
    errno = 0;
    file.open(dump, std::ios::binary);
    if (!file) {
      const int error = errno;
      return readFailure("el archivo " + path, error);
    }
    input = &file;
  }

  TelemetryFrameParser parser;
  std::vector<char> buffer(static_cast<std::size_t>(chunk));
  std::vector<TelemetryPacket> packets;
  std::string out;
  while (*input) {
    errno = 0;
    input->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto count = static_cast<std::size_t>(input->gcount());
    if (input->bad()) {
      const int error = errno;
      return readFailure(path == "-" ? "la entrada estándar" : "el archivo " + path, error);
    }
    if (count == 0) {
      break;
    }
    packets.clear();
    parser.add({reinterpret_cast<const std::uint8_t*>(buffer.data()), count}, packets);
    out.clear();
    for (const TelemetryPacket& packet : packets) {
      out += terminalJson(packetJson(packet));  // names a device chose
      out.push_back('\n');
    }
    // Nobody reads the rest: stop at once rather than decode the remaining input for nothing.
    if (!(std::cout << out)) {
      return standardOutputFailed();
    }
  }
  return flushStandardOutput() ? 0 : kExitOutputFailure;
}

}  // namespace vorq::cli
