/*
 * Converts termination requests into the requested signal on the Qt event loop, through a Platform
 * part that the constructor builds and the destructor tears down. On Windows, a console control
 * handler posts a queued call through an atomic pointer to the live instance. Elsewhere, a
 * self-pipe is used: the signal handler writes one byte, and a QSocketNotifier on the read end
 * drains the pipe and emits requested. gWakeFd and gListener are process-wide, which is why only
 * one instance should exist at a time.
 */
#include "cli/termination_signals.h"

#include <QtGlobal>
#include <stdexcept>

#if defined(Q_OS_WIN)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <atomic>
#else
#include <fcntl.h>
#include <unistd.h>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#endif

namespace vorq::cli {

#if defined(Q_OS_WIN)

namespace {
std::atomic<TerminationSignals*> gListener{nullptr};

// Runs on a thread of its own that the console creates; posting a queued call is thread-safe.
BOOL WINAPI onConsoleControl(DWORD) {
  // With no listener, FALSE lets the next handler in the chain, normally the default one that ends
  // the process, handle the event.
  if (TerminationSignals* listener = gListener.load()) {
    QMetaObject::invokeMethod(listener, &TerminationSignals::requested, Qt::QueuedConnection);
    return TRUE;
  }
  return FALSE;
}
}  // namespace

struct TerminationSignals::Platform {
  explicit Platform(TerminationSignals* owner) {
    gListener.store(owner);
    SetConsoleCtrlHandler(onConsoleControl, TRUE);
  }
  ~Platform() {
    // Unregistering before clearing gListener means the handler never runs after the pointer has
    // been cleared.
    SetConsoleCtrlHandler(onConsoleControl, FALSE);
    gListener.store(nullptr);
  }
};

#else

namespace {
// Written only by the constructor, before the handlers exist, and read by the handler.
volatile sig_atomic_t gWakeFd = -1;

void onTerminationSignal(int) {
  // write can change errno, and the interrupted code may be in the middle of reading it.
  const int savedErrno = errno;
  const char byte = 1;
  // A full pipe already holds a pending request; nothing is lost by dropping this byte.
  [[maybe_unused]] const ssize_t written = write(gWakeFd, &byte, 1);
  errno = savedErrno;
}
}  // namespace

struct TerminationSignals::Platform {
  explicit Platform(TerminationSignals* owner) {
    if (pipe(_fds) != 0) {
      throw std::runtime_error("no se pudo preparar la atención a las señales de terminación");
    }
    for (const int fd : _fds) {
      // FD_CLOEXEC keeps child processes from inheriting the pipe.
      fcntl(fd, F_SETFD, FD_CLOEXEC);
      // Non-blocking ends keep a handler's write to a full pipe from blocking, and let the drain
      // loop stop when the pipe is empty.
      fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    // gWakeFd is set before sigaction installs the handler, so the handler never sees -1.
    gWakeFd = _fds[1];
    _notifier = std::make_unique<QSocketNotifier>(_fds[0], QSocketNotifier::Read);
    QObject::connect(_notifier.get(), &QSocketNotifier::activated, owner, [this, owner] {
      char buffer[64];
      // The whole pipe is drained, so several signals that arrive together produce one emit and no
      // leftover readiness.
      while (read(_fds[0], buffer, sizeof buffer) > 0) {
      }
      emit owner->requested();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls that the signal interrupts instead of failing them with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &_previousInterrupt);
    sigaction(SIGTERM, &action, &_previousTerminate);
    sigaction(SIGHUP, &action, &_previousHangUp);
  }

  ~Platform() {
    // The previous handlers are restored first, so no handler writes to the pipe while it is
    // closing. The notifier is removed before the descriptor it watches is closed.
    sigaction(SIGINT, &_previousInterrupt, nullptr);
    sigaction(SIGTERM, &_previousTerminate, nullptr);
    sigaction(SIGHUP, &_previousHangUp, nullptr);
    _notifier.reset();
    gWakeFd = -1;
    close(_fds[0]);
    close(_fds[1]);
  }

  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

 private:
  int _fds[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> _notifier;
  struct sigaction _previousInterrupt {};
  struct sigaction _previousTerminate {};
  struct sigaction _previousHangUp {};
};

#endif

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent), _platform(std::make_unique<Platform>(this)) {}

TerminationSignals::~TerminationSignals() = default;

}  // namespace vorq::cli
