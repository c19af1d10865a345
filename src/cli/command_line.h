#pragma once

#include "cli/commands.h"

namespace vorq::cli {

// The arguments after the program name, as UTF-8 text on every platform. On Windows the
// narrow argv of main() is in the ANSI code page, which turns "ñandú" or an emoji into question
// marks, so the arguments are read again from the wide command line.
Arguments commandLineArguments(int argc, char* argv[]);

// Makes the standard streams carry the tool's bytes unchanged: on Windows, binary mode (text
// mode would turn CR LF into LF on input, stop reading at the first 0x1A byte and add a CR
// before every LF on output) and a console that shows UTF-8. Nothing to do elsewhere.
void useBinaryStandardStreams();

}  // namespace vorq::cli
