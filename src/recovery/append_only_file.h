#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorq {

// A file that is only ever appended to and can be made durable: the journal's one contact
// with the operating system.
class AppendOnlyFile {
 public:
  // Creates the file; an existing file of that name is never reused. Throws
  // RecoveryJournalError naming the file.
  explicit AppendOnlyFile(const std::filesystem::path& path);
  ~AppendOnlyFile();
  AppendOnlyFile(const AppendOnlyFile&) = delete;
  AppendOnlyFile& operator=(const AppendOnlyFile&) = delete;

  // Each returns the system's reason when it fails.
  std::optional<std::string> append(std::string_view bytes);
  // Waits until what was appended is on the disk.
  std::optional<std::string> sync();
  // Lets go of the file, which Windows will not delete while it is open. Nothing may be
  // appended after it.
  void close();

 private:
  int _descriptor = -1;
};

}  // namespace vorq
