#include "telemetry/telemetry_frame_parser.h"

#include <algorithm>
#include <cstring>

#include "telemetry/crc16.h"
#include "telemetry/telemetry_frame.h"
#include "telemetry/telemetry_frame_decoder.h"

namespace vorq {
namespace {

// Header and CRC are both checked before anything is decoded: a frame of another version,
// type or length is treated exactly like a CRC error.
bool isValidFrame(const std::uint8_t* frame) {
  if (frame[2] != frame::kProtocolVersion || frame[3] < 1 || frame[3] > 5) {
    return false;
  }
  const unsigned length = frame[4] | (static_cast<unsigned>(frame[5]) << 8);
  if (length != frame::kPayloadSize) {
    return false;
  }
  const unsigned stored = frame[frame::kCrcOffset] | (static_cast<unsigned>(frame[frame::kCrcOffset + 1]) << 8);
  return stored == crc16CcittFalse({frame + frame::kCrcBegin, frame::kCrcOffset - frame::kCrcBegin});
}

// Index of the first "VK" at or after `from`, or `end - 1` when there is none.
std::size_t findMagic(const std::uint8_t* data, std::size_t from, std::size_t end) {
  while (from + 1 < end) {
    const void* hit = std::memchr(data + from, frame::kMagic0, end - from - 1);
    if (hit == nullptr) {
      return end - 1;
    }
    const auto at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - data);
    if (data[at + 1] == frame::kMagic1) {
      return at;
    }
    from = at + 1;
  }
  return end - 1;
}

}  // namespace

std::vector<TelemetryPacket> TelemetryFrameParser::add(std::span<const std::uint8_t> bytes) {
  std::vector<TelemetryPacket> packets;
  add(bytes, packets);
  return packets;
}

void TelemetryFrameParser::add(std::span<const std::uint8_t> bytes, std::vector<TelemetryPacket>& packets) {
  _buffer.insert(_buffer.end(), bytes.begin(), bytes.end());
  const std::uint8_t* data = _buffer.data();
  const std::size_t end = _buffer.size();

  while (end - _offset >= 2) {
    const std::size_t magic = findMagic(data, _offset, end);
    const bool found = data[magic] == frame::kMagic0 && magic + 1 < end && data[magic + 1] == frame::kMagic1;
    if (!found) {
      // No magic anywhere: keep only a trailing 'V', which may be the first half of a magic
      // split across chunks.
      _offset = data[end - 1] == frame::kMagic0 ? end - 1 : end;
      break;
    }
    _offset = magic;
    if (end - _offset < frame::kSize) {
      break;
    }
    if (!isValidFrame(data + _offset)) {
      ++_offset;
      continue;
    }
    packets.push_back(decodeFrame(std::span<const std::uint8_t, frame::kSize>(data + _offset, frame::kSize)));
    _offset += frame::kSize;
  }
  _compact();
}

void TelemetryFrameParser::_compact() {
  if (_offset == _buffer.size()) {
    _buffer.clear();
    _offset = 0;
  } else if (_offset > 0) {
    // What is left after a call is less than a frame (or a lone 'V'), so this moves at most
    // 39 bytes.
    _buffer.erase(_buffer.begin(), _buffer.begin() + static_cast<std::ptrdiff_t>(_offset));
    _offset = 0;
  }
}

std::span<const std::uint8_t> TelemetryFrameParser::pendingBytes() const {
  return {_buffer.data() + _offset, _buffer.size() - _offset};
}

}  // namespace vorq
