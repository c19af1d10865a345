#pragma once

// A tiny file system of its own (tmpfs) for tests of what a program does when the disk is full
// or read-only. Mounting needs root; without it available() is false and the test says so. Test
// code only.

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/command_runner.h"

namespace vorq::testing {

class SmallDisk {
 public:
  explicit SmallDisk(std::size_t bytes) : _path(makeTemporaryDirectory()) {
    const std::string options = "size=" + std::to_string(bytes);
    _mounted = geteuid() == 0 && mount("tmpfs", _path.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (_mounted) {
      umount2(_path.c_str(), MNT_DETACH);
    }
    std::filesystem::remove_all(_path);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  [[nodiscard]] bool available() const { return _mounted; }
  [[nodiscard]] const std::filesystem::path& path() const { return _path; }

  // From now on every write to it fails, root's included.
  bool makeReadOnly() const {
    return _mounted && mount("tmpfs", _path.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }

 private:
  std::filesystem::path _path;
  bool _mounted = false;
};

}  // namespace vorq::testing
