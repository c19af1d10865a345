#include <cstdio>
#include <fstream>
#include <iostream>
#include <vector>

#include "cli/argument_reader.h"
#include "cli/commands.h"
#include "cli/packet_json.h"
#include "cli/utf8_path.h"
#include "telemetry/telemetry_frame_parser.h"

namespace vorq::cli {

// Decodes a captured link dump the way a source does: one parser fed chunk by chunk.
int runFrames(const Arguments& arguments) {
  ArgumentReader reader(arguments);
  const long long chunk = reader.integerOption("--chunk", 4096);
  const std::string path = reader.positional("-");
  if (!reader.finish("vorq frames [--chunk N] [FILE|-]")) {
    return 2;
  }
  if (chunk < 1) {
    std::cerr << "vorq frames: --chunk debe ser un número entero positivo\n";
    return 2;
  }

  std::ifstream file;
  std::istream* input = &std::cin;
  if (path != "-") {
    file.open(pathFromUtf8(path), std::ios::binary);
    if (!file) {
      std::cerr << "No se pudo leer el archivo " << path << "\n";
      return 1;
    }
    input = &file;
  }

  TelemetryFrameParser parser;
  std::vector<char> buffer(static_cast<std::size_t>(chunk));
  std::vector<TelemetryPacket> packets;
  std::string out;
  while (*input) {
    input->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto count = static_cast<std::size_t>(input->gcount());
    if (count == 0) {
      break;
    }
    packets.clear();
    parser.add({reinterpret_cast<const std::uint8_t*>(buffer.data()), count}, packets);
    out.clear();
    for (const TelemetryPacket& packet : packets) {
      out += packetJson(packet);
      out.push_back('\n');
    }
    std::cout << out;
  }
  if (input->bad()) {
    std::cerr << "No se pudo leer el archivo " << path << "\n";
    return 1;
  }
  std::cout.flush();
  return std::cout ? 0 : 1;
}

}  // namespace vorq::cli
