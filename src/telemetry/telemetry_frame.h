#pragma once

#include <cstddef>
#include <cstdint>

namespace vorq::frame {

// Every frame on the link is exactly this long: 6 header bytes, 32 payload bytes, 2 CRC bytes.
inline constexpr std::size_t kSize = 40;
inline constexpr std::size_t kPayloadSize = 32;
inline constexpr std::uint8_t kMagic0 = 0x56;  // 'V'
inline constexpr std::uint8_t kMagic1 = 0x4B;  // 'K'
inline constexpr std::uint8_t kProtocolVersion = 1;
// The CRC covers version, type, length and payload; the magic is not covered.
inline constexpr std::size_t kCrcBegin = 2;
inline constexpr std::size_t kCrcOffset = 38;

enum class FrameType : std::uint8_t {
  sample = 1,
  identity = 2,
  configuration = 3,
  governor = 4,
  optical = 5,
};

}  // namespace vorq::frame
