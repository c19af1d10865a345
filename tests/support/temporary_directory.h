#pragma once

// A fresh, empty folder under the system's temporary folder, for test code on every platform
// the tests run on (MinGW has no mkdtemp).

#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

namespace vorq::testing {

inline std::filesystem::path makeTemporaryDirectory() {
  static std::mt19937_64 names{std::random_device{}()};
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate = base / ("vorq-test-" + std::to_string(names()));
    // create_directory is false when the name is taken, so two tests never share a folder.
    if (std::filesystem::create_directory(candidate)) {
      return candidate;
    }
  }
  throw std::runtime_error("no free name for a temporary folder");
}

// A temporary folder removed with the object, with whatever was left in it.
class TemporaryFolder {
 public:
  TemporaryFolder() : _path(makeTemporaryDirectory()) {}
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace vorq::testing
