#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace vorq::cli {

// A file the tool writes, never seen half-written: the content goes to a temporary file in the
// same folder, which replaces the target only once it is complete and on the disk. On any
// failure the old file stays as it was and the temporary file is removed. A file that is
// replaced keeps its permissions; a link is followed, so the file it names is the one replaced.
class ReplacedFile {
 public:
  explicit ReplacedFile(const std::filesystem::path& target);
  ~ReplacedFile();
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  // Where the content goes; it fails (badbit) from the first write that does not reach the disk.
  std::ostream& stream();
  // Puts the complete file in place. False when anything failed since the file was opened.
  bool commit();
  // After a failure: "No se pudo escribir el archivo …", with the system's words in parentheses.
  [[nodiscard]] std::string error() const;

 private:
  class Buffer;

  void _discardTemporary();

  std::filesystem::path _target;
  std::filesystem::path _final;
  std::filesystem::path _temporary;
  int _descriptor = -1;
  std::string _systemError;
  std::unique_ptr<Buffer> _buffer;
  std::ostream _stream;
};

}  // namespace vorq::cli
