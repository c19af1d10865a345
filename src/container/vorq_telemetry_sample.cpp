/*
 * Builds and reads the packed sample table. Each appended row adds its time, its sequence and a
 * presence flag to the per-row columns, and its channel values to two parallel cell columns (an
 * 8-byte payload and a kind byte) at index row × channelCount + channel. With 23 channels, row 2
 * channel 5 is cell 51. Texts are copied into one shared string, and their payload packs the
 * offset into the high 32 bits and the length into the low 32. Reading always goes through
 * VorqSampleValues::Iterator::operator*, which rebuilds a VorqValue from payload and kind. Text
 * values are views into the shared string, so they are valid only while the table lives and no
 * more text is appended.
 */
#include "container/vorq_telemetry_sample.h"

#include <bit>
#include <cassert>

namespace vorq {

VorqValue VorqValue::ofInteger(std::int64_t value) {
  VorqValue result;
  result._kind = Kind::integer;
  result._integer = value;
  return result;
}

VorqValue VorqValue::ofReal(double value) {
  VorqValue result;
  result._kind = Kind::real;
  result._real = value;
  return result;
}

VorqValue VorqValue::ofBoolean(bool value) {
  VorqValue result;
  result._kind = Kind::boolean;
  result._boolean = value;
  return result;
}

VorqValue VorqValue::ofText(std::string_view value) {
  VorqValue result;
  result._kind = Kind::text;
  result._text = value;
  return result;
}

// An integer is converted to double, so magnitudes above 2^53 may round.
std::optional<double> VorqValue::number() const {
  switch (_kind) {
    case Kind::integer: return static_cast<double>(_integer);
    case Kind::real: return _real;
    default: return std::nullopt;
  }
}

// Kinds are compared first, so only the union member written for that kind is ever read. Reals use
// ==, so a NaN is unequal to itself and 0.0 equals -0.0.
bool operator==(const VorqValue& a, const VorqValue& b) {
  if (a._kind != b._kind) {
    return false;
  }
  switch (a._kind) {
    case VorqValue::Kind::absent: return true;
    case VorqValue::Kind::integer: return a._integer == b._integer;
    case VorqValue::Kind::real: return a._real == b._real;
    case VorqValue::Kind::boolean: return a._boolean == b._boolean;
    case VorqValue::Kind::text: return a._text == b._text;
  }
  // Reached only if the kind holds a value outside the enumerators.
  return false;
}

// Dereferences an iterator at the absolute cell _first + channel; channel is not checked against
// _count.
VorqValue VorqSampleValues::operator[](std::size_t channel) const {
  return *Iterator(_table, _first + channel);
}

VorqSampleValues::Iterator VorqSampleValues::begin() const {
  return {_table, _first};
}

VorqSampleValues::Iterator VorqSampleValues::end() const {
  return {_table, _first + _count};
}

// Undoes the encoding in append. The integer payload casts back to the same int64 bits, and the
// real payload is bit_cast, so every bit of the double, NaNs included, returns unchanged.
VorqValue VorqSampleValues::Iterator::operator*() const {
  const std::uint64_t payload = _table->_payloads[_index];
  switch (_table->_kinds[_index]) {
    case VorqValue::Kind::absent: return {};
    case VorqValue::Kind::integer: return VorqValue::ofInteger(static_cast<std::int64_t>(payload));
    case VorqValue::Kind::real: return VorqValue::ofReal(std::bit_cast<double>(payload));
    case VorqValue::Kind::boolean: return VorqValue::ofBoolean(payload != 0);
    case VorqValue::Kind::text:
      // For a payload of (10 << 32) | 3 this yields the 3 characters starting at offset 10 of
      // _texts.
      return VorqValue::ofText(std::string_view(_table->_texts).substr(payload >> 32, payload & 0xFFFFFFFFU));
  }
  return {};
}

// _sequences holds 0 for rows without a sequence, so the flag column decides whether a sequence is
// returned.
VorqTelemetrySample VorqSampleTable::operator[](std::size_t row) const {
  return {
      .elapsed = std::chrono::microseconds(_elapsedUs[row]),
      .sequence = _hasSequence[row] != 0 ? std::optional<std::int64_t>(_sequences[row]) : std::nullopt,
      .values = VorqSampleValues(this, row * _channelCount, _channelCount),
  };
}

VorqSampleTable::Iterator VorqSampleTable::begin() const {
  return {this, 0};
}

VorqSampleTable::Iterator VorqSampleTable::end() const {
  return {this, size()};
}

VorqValue VorqSampleTable::value(std::size_t row, std::size_t channel) const {
  return *VorqSampleValues::Iterator(this, row * _channelCount + channel);
}

// _texts is not reserved because the text volume is unknown until rows arrive.
void VorqSampleTable::reserve(std::size_t rows) {
  _elapsedUs.reserve(rows);
  _sequences.reserve(rows);
  _hasSequence.reserve(rows);
  _payloads.reserve(rows * _channelCount);
  _kinds.reserve(rows * _channelCount);
}

// The returned pointers are invalidated by the next appendRow or reserve, since resize may
// reallocate the cell columns. The caller must fill every slot before appending again.
VorqSampleTable::RowSlots VorqSampleTable::appendRow(std::int64_t elapsedUs, std::optional<std::int64_t> sequence) {
  _elapsedUs.push_back(elapsedUs);
  // A placeholder 0 keeps _sequences the same length as the other row columns.
  _sequences.push_back(sequence.value_or(0));
  _hasSequence.push_back(sequence.has_value() ? 1 : 0);
  const std::size_t first = _payloads.size();
  _payloads.resize(first + _channelCount);
  _kinds.resize(first + _channelCount);
  return {_payloads.data() + first, _kinds.data() + first};
}

std::uint64_t VorqSampleTable::storeText(std::string_view text) {
  // Entries are bounded far below 4 GiB, so offset and length each fit 32 bits.
  assert(_texts.size() < (std::uint64_t{1} << 32) && text.size() < (std::uint64_t{1} << 32));
  // The offset is the string's size before the append, so it marks where this text starts.
  const std::uint64_t payload = (static_cast<std::uint64_t>(_texts.size()) << 32) | text.size();
  _texts.append(text);
  return payload;
}

// Every slot is written, absent ones with payload 0, so no cell of the row is left unfilled.
void VorqSampleTable::append(std::int64_t elapsedUs, std::optional<std::int64_t> sequence, const VorqValue* values) {
  const RowSlots slots = appendRow(elapsedUs, sequence);
  for (std::size_t channel = 0; channel < _channelCount; ++channel) {
    const VorqValue& value = values[channel];
    std::uint64_t payload = 0;
    switch (value.kind()) {
      case VorqValue::Kind::absent: break;
      case VorqValue::Kind::integer: payload = static_cast<std::uint64_t>(value.integer()); break;
      case VorqValue::Kind::real: payload = std::bit_cast<std::uint64_t>(value.real()); break;
      case VorqValue::Kind::boolean: payload = value.boolean() ? 1 : 0; break;
      case VorqValue::Kind::text: payload = storeText(value.text()); break;
    }
    slots.payloads[channel] = payload;
    slots.kinds[channel] = value.kind();
  }
}

}  // namespace vorq
