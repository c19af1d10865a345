#include "cli/standard_streams.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <string>

#if defined(_WIN32)
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vorq::cli {

void prepareStandardStreams() {
#if defined(_WIN32)
  // Text mode would turn CR LF into LF on input, stop reading at the first 0x1A byte and add a
  // CR before every LF on output; the console shows the tool's UTF-8 as it is.
  SetConsoleOutputCP(CP_UTF8);
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#else
  std::signal(SIGPIPE, SIG_IGN);
  // A closed descriptor gets /dev/null opened the wrong way round: still taken, so no file lands
  // on it, and every write to it (or read from it) fails as it would have.
  for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
      const int placeholder = open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
      if (placeholder != -1 && placeholder != descriptor) {
        dup2(placeholder, descriptor);
        close(placeholder);
      }
    }
  }
#endif
}

bool flushStandardOutput() {
  if (std::cout.flush()) {
    return true;
  }
  standardOutputFailed();
  return false;
}

int standardOutputFailed() {
  const int error = errno;
  std::string text = "vorq: no se pudo escribir en la salida estándar";
  if (error != 0) {
    text += std::string(" (") + std::strerror(error) + ")";
  }
  std::cerr << text << std::endl;
  return kExitOutputFailure;
}

}  // namespace vorq::cli
