#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace vorq {

// A file could not be read or written; the message is the user's Spanish text.
class FileAccessError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads the whole file. Throws FileAccessError.
std::vector<std::uint8_t> readWholeFile(const QString& path);

// Creates or replaces the file with exactly `bytes`. An existing file is replaced only once the
// new content is complete on disk, so a failure leaves the old file as it was. Throws
// FileAccessError.
void writeWholeFileAtomically(const QString& path, std::span<const std::uint8_t> bytes);

}  // namespace vorq
