#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"

namespace vorq::cli {

// A small reader of "--name value" options and positional arguments. Every command reads what
// it knows and then calls finish(), which reports anything left over.
class ArgumentReader {
 public:
  explicit ArgumentReader(Arguments arguments);

  // The value after `name` (also accepted as --name=value); removed from the arguments.
  std::optional<std::string> option(std::string_view name);
  std::string option(std::string_view name, std::string fallback);
  long long integerOption(std::string_view name, long long fallback);
  double realOption(std::string_view name, double fallback);
  // A bare switch such as --json.
  bool flag(std::string_view name);
  // The next argument that is not an option.
  std::string positional(std::string fallback);
  std::optional<std::string> positional();

  // False (after printing the problem and the usage line) when an argument was malformed or
  // left unread.
  bool finish(std::string_view usage);

 private:
  void _fail(std::string message);

  Arguments _arguments;
  std::optional<std::string> _problem;
};

}  // namespace vorq::cli
