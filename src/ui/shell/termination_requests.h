#pragma once

#include <functional>

class QObject;

namespace vorq {

// Calls `handler` on the event loop, inside `context`, when the system asks the program to end
// (SIGTERM, SIGHUP or SIGINT on Linux), so that it closes as the window's own close would. The
// signal itself only writes a byte: nothing else is safe inside a signal handler. Once per
// process; elsewhere than on POSIX systems it does nothing.
void onTerminationRequest(QObject* context, std::function<void()> handler);

}  // namespace vorq
