/*
 * Turns a termination signal into a call on the Qt event loop through a local socket pair: the
 * signal handler writes a byte to one end, and a socket notifier on the other end runs the
 * handler.
 */
#include "ui/shell/termination_requests.h"

#include <QObject>

#ifndef _WIN32
#include <sys/socket.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <csignal>
#endif

namespace vorq {

#ifndef _WIN32
namespace {

int wakeUp[2] = {-1, -1};

extern "C" void noteTermination(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(wakeUp[0], &byte, 1);
}

}  // namespace

void onTerminationRequest(QObject* context, std::function<void()> handler) {
  // A second call finds the pair already made and installs nothing; a failed socketpair also
  // installs nothing, so no signal is caught.
  if (wakeUp[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, wakeUp) != 0) {
    return;
  }
  auto* notifier = new QSocketNotifier(wakeUp[1], QSocketNotifier::Read, context);
  QObject::connect(notifier, &QSocketNotifier::activated, context, [handler = std::move(handler)] {
    char byte = 0;
    // Reads the byte so the socket stops being readable and the notifier does not fire again for
    // the same signal.
    [[maybe_unused]] const ssize_t read = ::read(wakeUp[1], &byte, 1);
    handler();
  });
  struct sigaction action {};
  action.sa_handler = noteTermination;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    sigaction(signal, &action, nullptr);
  }
}

#else

void onTerminationRequest(QObject*, std::function<void()>) {}

#endif

}  // namespace vorq
