/*
 * Yields the program's arguments without the program name, converting each from the wide Windows
 * command line to UTF-8 and taking argv as it stands elsewhere.
 */
#include "cli/command_line.h"

#ifdef _WIN32
// windows.h first: shellapi.h builds on its types.
#include <windows.h>

#include <shellapi.h>
#endif

namespace vorq::cli {

#ifdef _WIN32

namespace {

std::string utf8FromWide(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // The measured size counts the terminating zero, so 1 means empty text and 0 a failed
  // conversion; both give an empty string.
  if (size <= 1) {
    return {};
  }
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  utf8.pop_back();  // the terminating zero
  return utf8;
}

}  // namespace

Arguments commandLineArguments(int, char*[]) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  Arguments arguments;
  if (wide == nullptr) {
    return arguments;
  }
  // Index 0 is the program name.
  for (int i = 1; i < count; ++i) {
    arguments.push_back(utf8FromWide(wide[i]));
  }
  LocalFree(wide);
  return arguments;
}

#else

Arguments commandLineArguments(int argc, char* argv[]) {
  return argc < 2 ? Arguments{} : Arguments(argv + 1, argv + argc);
}

#endif

}  // namespace vorq::cli
