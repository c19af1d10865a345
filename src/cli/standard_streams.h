#pragma once

namespace vorq::cli {

// Exit code of a command whose output could not be written.
inline constexpr int kExitOutputFailure = 2;

// Prepares the standard streams of a tool that must notice every lost write and pass bytes
// unchanged: a closed pipe becomes a write error instead of a silent death by SIGPIPE, and a
// standard descriptor that the caller closed stays unusable, instead of being taken by the
// first file the tool opens (which would then receive the tool's output). On Windows the
// streams are switched to binary mode and the console to UTF-8.
void prepareStandardStreams();

// Flushes standard output. False, after saying so on standard error, when anything written to
// it since the start was lost (a full disk, a closed pipe or descriptor).
[[nodiscard]] bool flushStandardOutput();

// Says on standard error that standard output failed and returns kExitOutputFailure.
int standardOutputFailed();

}  // namespace vorq::cli
