/*
 * Consumes command-line arguments one query at a time: each successful option, flag or positional
 * read erases what it matched from the held list, so whatever finish() later finds left over was
 * never asked for. Parse errors do not stop reading; _fail keeps only the first message, and
 * finish() prints it with the usage line.
 */
#include "cli/argument_reader.h"

#include <charconv>
#include <cstdlib>
#include <iostream>

#include "cli/terminal_text.h"

namespace vorq::cli {

ArgumentReader::ArgumentReader(Arguments arguments) : _arguments(std::move(arguments)) {}

// Scans from the front and takes only the first match, in either spelling; a repeated option stays
// in the list and finish() reports it as unrecognised.
std::optional<std::string> ArgumentReader::option(std::string_view name) {
  for (auto it = _arguments.begin(); it != _arguments.end(); ++it) {
    if (*it == name) {
      if (std::next(it) == _arguments.end()) {
        // A name with nothing after it records the problem and drops the name, so finish() reports
        // the missing value rather than an unread argument.
        _fail("falta el valor de " + std::string(name));
        _arguments.erase(it);
        return std::nullopt;
      }
      std::string value = *std::next(it);
      _arguments.erase(it, std::next(it, 2));
      return value;
    }
    const std::string prefix = std::string(name) + "=";
    if (it->starts_with(prefix)) {
      std::string value = it->substr(prefix.size());
      _arguments.erase(it);
      return value;
    }
  }
  return std::nullopt;
}

std::string ArgumentReader::option(std::string_view name, std::string fallback) {
  return option(name).value_or(std::move(fallback));
}

long long ArgumentReader::integerOption(std::string_view name, long long fallback) {
  const std::optional<std::string> text = option(name);
  if (!text) {
    return fallback;
  }
  long long value = 0;
  // from_chars rejects empty text, a leading "+" or blank, and values beyond long long; "12x"
  // parses 12 but stops short of the end, so it fails too.
  const auto result = std::from_chars(text->data(), text->data() + text->size(), value);
  if (result.ec != std::errc{} || result.ptr != text->data() + text->size()) {
    _fail(std::string(name) + " debe ser un número entero: " + *text);
    return fallback;
  }
  return value;
}

double ArgumentReader::realOption(std::string_view name, double fallback) {
  const std::optional<std::string> text = option(name);
  if (!text) {
    return fallback;
  }
  char* end = nullptr;
  const double value = std::strtod(text->c_str(), &end);
  // strtod alone would read an empty string as 0, hence the explicit empty check.
  if (text->empty() || end != text->c_str() + text->size()) {
    _fail(std::string(name) + " debe ser un número: " + *text);
    return fallback;
  }
  return value;
}

bool ArgumentReader::flag(std::string_view name) {
  for (auto it = _arguments.begin(); it != _arguments.end(); ++it) {
    if (*it == name) {
      _arguments.erase(it);
      return true;
    }
  }
  return false;
}

std::optional<std::string> ArgumentReader::positional() {
  for (auto it = _arguments.begin(); it != _arguments.end(); ++it) {
    // A lone "-" names standard input; anything else starting with "--" is an option.
    if (*it == "-" || !it->starts_with("-")) {
      std::string value = *it;
      _arguments.erase(it);
      return value;
    }
  }
  return std::nullopt;
}

std::string ArgumentReader::positional(std::string fallback) {
  return positional().value_or(std::move(fallback));
}

bool ArgumentReader::finish(std::string_view usage) {
  if (!_problem && !_arguments.empty()) {
    _fail("argumento no reconocido: " + _arguments.front());
  }
  if (_problem) {
    std::cerr << terminalText(*_problem) << "\nUso: " << usage << "\n";
    return false;
  }
  return true;
}

void ArgumentReader::_fail(std::string message) {
  if (!_problem) {
    _problem = std::move(message);
  }
}

}  // namespace vorq::cli
