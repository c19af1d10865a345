#pragma once

// A temporary folder for tests that run programs on files the way a user does in a terminal:
// put files in, run a shell command inside, read what came out. Removed with the object. Test
// code only.

#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "support/command_runner.h"
#include "support/temporary_directory.h"

namespace vorq::testing {

class ScratchFolder {
 public:
  ScratchFolder() : _path(_root.path() / "files") { std::filesystem::create_directory(_path); }

  [[nodiscard]] const std::filesystem::path& path() const { return _path; }

  std::filesystem::path write(const std::string& name, std::span<const std::uint8_t> bytes) const {
    const std::filesystem::path file = _path / name;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

  std::filesystem::path writeText(const std::string& name, std::string_view text) const {
    return write(name, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  }

  [[nodiscard]] std::string read(const std::string& name) const { return readWholeFile(_path / name); }

  [[nodiscard]] std::vector<std::uint8_t> readBytes(const std::string& name) const {
    const std::string text = read(name);
    return {text.begin(), text.end()};
  }

  // Runs a shell command line with this folder as the working folder. What it prints is kept
  // outside the folder, so it never shows up among the files the command works on.
  [[nodiscard]] CommandResult run(const std::string& commandLine) const {
    const std::filesystem::path out = _root.path() / "stdout";
    const std::filesystem::path err = _root.path() / "stderr";
    std::filesystem::remove(out);  // nothing left from an earlier run if the shell fails early
    std::filesystem::remove(err);
    const std::string line =
        "cd '" + _path.string() + "' && { " + commandLine + "; } > '" + out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(line.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readWholeFile(out), readWholeFile(err)};
  }

 private:
  TemporaryFolder _root;
  std::filesystem::path _path;
};

}  // namespace vorq::testing
