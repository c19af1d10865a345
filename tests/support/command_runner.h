#pragma once

// Runs a command-line program the way a user does, without a shell, and captures what it
// prints. Test code only.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temporary_directory.h"

extern char** environ;

namespace vorq::testing {

struct CommandResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string readWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// `standardInput` is fed to the program; its output is collected in files so that large
// outputs cannot dead-lock on a pipe.
inline CommandResult runCommand(const std::string& program, const std::vector<std::string>& arguments,
                                const std::string& standardInput = {}) {
  const auto folder = makeTemporaryDirectory();
  const auto inPath = folder / "in";
  const auto outPath = folder / "out";
  const auto errPath = folder / "err";
  std::ofstream(inPath, std::ios::binary) << standardInput;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

  std::vector<std::string> argv{program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> rawArgv;
  for (std::string& argument : argv) {
    rawArgv.push_back(argument.data());
  }
  rawArgv.push_back(nullptr);

  CommandResult result;
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, rawArgv.data(), environ) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = readWholeFile(outPath);
  result.err = readWholeFile(errPath);
  std::filesystem::remove_all(folder);
  return result;
}

}  // namespace vorq::testing
