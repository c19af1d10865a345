/*
 * Gives tests control of the serial test double: FakeSerialLibrary loads the file named by
 * VORQ_FAKE_SERIALPORT_FILE, resolves each control function by name, and clears the double's
 * state. ScopedEnvironment changes one environment variable for a scope, which tests use to point
 * the source's library search at that file or its folder. A FakeSerialLibrary must be built before
 * scripting anything, because its constructor is what resets the double.
 */
#pragma once

// The test side of the test-double serial library: loads the very library file the source
// will load through LIBSERIALPORT_PATH, and scripts it.

#include <QByteArray>
#include <QString>
#include <span>
#include <stdexcept>

#include "sources/dynamic_library.h"
#include "sources/fake_serialport/fake_serialport.h"
#include "sources/serial_port_library.h"

namespace vorq::testing {

// Sets an environment variable for one scope and restores the old value after.
class ScopedEnvironment {
 public:
  // qgetenv gives an empty array both for an unset variable and for one set to empty, so whether
  // it existed is recorded separately before the value is overwritten.
  ScopedEnvironment(const char* name, const QByteArray& value)
      : _name(name), _hadValue(qEnvironmentVariableIsSet(name)), _oldValue(qgetenv(name)) {
    qputenv(name, value);
  }
  ~ScopedEnvironment() {
    // An unset variable is unset again rather than left empty, because later lookups can tell the
    // two apart.
    if (_hadValue) {
      qputenv(_name, _oldValue);
    } else {
      qunsetenv(_name);
    }
  }
  // Copying is deleted so no two objects restore the same variable and undo each other.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  // Only the pointer is kept, so the name string must outlive this object.
  const char* _name;
  bool _hadValue;
  QByteArray _oldValue;
};

class FakeSerialLibrary {
 public:
  static constexpr const char* kFile = VORQ_FAKE_SERIALPORT_FILE;
  static constexpr const char* kFolder = VORQ_FAKE_SERIALPORT_DIR;

  // A library that will not load throws with the loader's text, so a fixture holding this fails
  // before any test body runs.
  FakeSerialLibrary() : _library(QString::fromUtf8(kFile)) {
    if (!_library.isLoaded()) {
      throw std::runtime_error(_library.errorText().toStdString());
    }
    // Every control symbol is checked here, so a mismatched library file fails at once instead of
    // at a later call through a null pointer.
    resolve(_reset, "fake_serial_reset");
    resolve(_addPort, "fake_serial_add_port");
    resolve(_feed, "fake_serial_feed");
    resolve(_failOpen, "fake_serial_fail_open");
    resolve(_failReading, "fake_serial_fail_reading");
    resolve(_hangUp, "fake_serial_hang_up");
    resolve(_query, "fake_serial_query");
    // Reset runs last, once every function is known. It clears ports and counters left by an
    // earlier object in the same process and marks the environment as read, so
    // VORQ_FAKE_SERIAL_PORTS is ignored from here on.
    _reset();
  }

  void addPort(const char* name) { _addPort(name); }
  void feed(const char* name, std::span<const std::uint8_t> bytes) {
    // The span's size is narrowed to int for the C interface.
    _feed(name, bytes.data(), static_cast<int>(bytes.size()));
  }
  void failOpen(const char* name, int code, const char* message) { _failOpen(name, code, message); }
  void failReading(const char* name, int code, const char* message) { _failReading(name, code, message); }
  void hangUp(const char* name) { _hangUp(name); }
  [[nodiscard]] long query(const char* name, const char* what) const { return _query(name, what); }

 private:
  // The raw symbol is cast to the exact pointer type declared in the control header, taken through
  // decltype at each member.
  template <typename Function>
  void resolve(Function& function, const char* name) {
    function = reinterpret_cast<Function>(_library.symbol(name));
    if (function == nullptr) {
      throw std::runtime_error(std::string("missing ") + name);
    }
  }

  DynamicLibrary _library;
  decltype(&fake_serial_reset) _reset = nullptr;
  decltype(&fake_serial_add_port) _addPort = nullptr;
  decltype(&fake_serial_feed) _feed = nullptr;
  decltype(&fake_serial_fail_open) _failOpen = nullptr;
  decltype(&fake_serial_fail_reading) _failReading = nullptr;
  decltype(&fake_serial_hang_up) _hangUp = nullptr;
  decltype(&fake_serial_query) _query = nullptr;
};

}  // namespace vorq::testing
