#pragma once

#include <libserialport.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

#include "sources/dynamic_library.h"

namespace vorq {

// The serial library could not be loaded; the message is the user's Spanish text.
class SerialLibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// libserialport, loaded at run time so that a machine without it still runs the station (only
// the serial source is then unavailable). The header gives the exact C signatures; nothing is
// linked against it.
class SerialPortLibrary {
 public:
  // The environment variable that points at the library: its file, or a folder holding it.
  static constexpr const char* kPathVariable = "LIBSERIALPORT_PATH";

  // Loads the library LIBSERIALPORT_PATH names, or else the platform's usual one through the
  // system search. Throws SerialLibraryError when it is missing or lacks a function.
  [[nodiscard]] static std::shared_ptr<const SerialPortLibrary> load();

  // The names the library lists, in its order; empty when listing fails.
  [[nodiscard]] QStringList portNames() const;

  // The operating system's last error as the library reports it: "<message>, errno = <code>".
  // Error numbers are per thread, so call it on the thread whose call failed, right after it.
  [[nodiscard]] QString lastErrorText() const;

  decltype(&::sp_list_ports) listPorts = nullptr;
  decltype(&::sp_get_port_name) getPortName = nullptr;
  decltype(&::sp_free_port_list) freePortList = nullptr;
  decltype(&::sp_get_port_by_name) getPortByName = nullptr;
  decltype(&::sp_free_port) freePort = nullptr;
  decltype(&::sp_new_config) newConfig = nullptr;
  decltype(&::sp_free_config) freeConfig = nullptr;
  decltype(&::sp_set_config_baudrate) setConfigBaudrate = nullptr;
  decltype(&::sp_set_config_bits) setConfigBits = nullptr;
  decltype(&::sp_set_config_parity) setConfigParity = nullptr;
  decltype(&::sp_set_config_stopbits) setConfigStopbits = nullptr;
  decltype(&::sp_open) open = nullptr;
  decltype(&::sp_set_config) setConfig = nullptr;
  decltype(&::sp_close) close = nullptr;
  decltype(&::sp_new_event_set) newEventSet = nullptr;
  decltype(&::sp_add_port_events) addPortEvents = nullptr;
  decltype(&::sp_wait) wait = nullptr;
  decltype(&::sp_free_event_set) freeEventSet = nullptr;
  decltype(&::sp_input_waiting) inputWaiting = nullptr;
  decltype(&::sp_nonblocking_read) nonblockingRead = nullptr;
  decltype(&::sp_last_error_code) lastErrorCode = nullptr;
  decltype(&::sp_last_error_message) lastErrorMessage = nullptr;
  decltype(&::sp_free_error_message) freeErrorMessage = nullptr;

 private:
  explicit SerialPortLibrary(std::unique_ptr<DynamicLibrary> library);

  std::unique_ptr<DynamicLibrary> _library;
};

}  // namespace vorq
