/*
 * Computes CRC-16/CCITT-FALSE one byte at a time from a 256-entry table built at compile time.
 */
#include "telemetry/crc16.h"

#include <array>

namespace vorq {
namespace {

constexpr std::array<std::uint16_t, 256> makeTable() {
  std::array<std::uint16_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    // Each entry is the byte placed in the high half of a zero register and shifted through eight
    // polynomial steps.
    unsigned crc = byte << 8;
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x8000U) != 0 ? (crc << 1) ^ 0x1021U : crc << 1;
    }
    table[byte] = static_cast<std::uint16_t>(crc & 0xFFFFU);
  }
  return table;
}

constexpr auto kTable = makeTable();

}  // namespace

std::uint16_t crc16CcittFalse(std::span<const std::uint8_t> bytes) {
  std::uint16_t crc = 0xFFFF;
  for (const std::uint8_t byte : bytes) {
    // The high byte of the register, XORed with the input byte, selects the entry. An empty span
    // returns 0xFFFF.
    crc = static_cast<std::uint16_t>((static_cast<unsigned>(crc) << 8) ^ kTable[((crc >> 8) ^ byte) & 0xFFU]);
  }
  return crc;
}

}  // namespace vorq
