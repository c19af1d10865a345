#pragma once

#include "cli/commands.h"

namespace vorq::cli {

// The arguments after the program name, as UTF-8 text on every platform. On Windows the
// narrow argv of main() is in the ANSI code page, which turns "ñandú" or an emoji into question
// marks, so the arguments are read again from the wide command line.
Arguments commandLineArguments(int argc, char* argv[]);

}  // namespace vorq::cli
