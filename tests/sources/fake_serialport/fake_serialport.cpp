// A stand-in for libserialport with the same C interface, over bytes the tests supply. It keeps
// count of every open, close and free, and of every call made on a port that is not open
// ("misuse"), which is how the tests see a port used after it was closed.
//
// Set VORQ_FAKE_SERIAL_PORTS (names separated by commas) to create ports without the control
// functions, and VORQ_FAKE_SERIAL_INPUT to a file whose bytes every port delivers once opened;
// that is how the command line tests drive it from another process. VORQ_FAKE_SERIAL_HANG_UP=1
// hangs every such port up once it has delivered that input.

#include "fake_serialport.h"

#include <libserialport.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// A handle carries only its port's name and its own open flag; everything else lives in Fake under
// that name, so two handles to one name share input and counters but each tracks its own open
// state.
struct sp_port {
  std::string name;
  bool open = false;
};

struct sp_port_config {
  // Each field starts at -1 so a setting never applied shows up as -1 in the port's counters once
  // sp_set_config copies it.
  int baudrate = -1;
  int bits = -1;
  int parity = -1;
  int stopbits = -1;
};

namespace {

struct Failure {
  int code = 0;
  std::string message;
};

struct PortState {
  // Queries, feeds and scripting all reach ports through operator[], so an entry appears for any
  // name mentioned; exists is what separates a real port from such an entry.
  bool exists = false;  // only added ports open; the others are just counters
  std::deque<unsigned char> input;
  std::optional<Failure> openFailure;
  std::optional<Failure> readFailure;
  // Reports ready at once on every wait, with nothing to read: a line that was hung up.
  bool hungUp = false;
  // Holds both counters and recorded settings; a key never written reads as 0 through operator[].
  std::map<std::string, long> counters;
};

// One instance shared by every thread, guarded by mutex; changed wakes sp_wait whenever something
// that can make a port ready is set.
struct Fake {
  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::string, PortState> ports;
  // The port list in the order ports were added, duplicates included, as a real system may
  // report them.
  std::vector<std::string> listed;
  // Set once the environment variables have been looked at, so they are read at most once per
  // process or never after a reset.
  bool environmentRead = false;
  bool hangUpAfterInput = false;
};

Fake& fake() {
  // A function-local static is built on first use, so the control functions and the serial
  // functions can be called in any order from any thread.
  static Fake instance;
  return instance;
}

// Like errno: each thread sees the error of its own last failing call.
thread_local Failure lastError;

// Stores the code and text for sp_last_error_code and sp_last_error_message, then returns the
// generic failure value every failing call here reports.
sp_return fail(int code, const std::string& message) {
  lastError = {code, message};
  return SP_ERR_FAIL;
}

// Read again on every call. An unset variable or an unreadable file gives no bytes, so a port then
// opens with empty input.
std::vector<unsigned char> environmentInput() {
  const char* path = std::getenv("VORQ_FAKE_SERIAL_INPUT");
  if (path == nullptr) {
    return {};
  }
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Called with the mutex held.
void readEnvironment(Fake& state) {
  if (state.environmentRead) {
    return;
  }
  state.environmentRead = true;
  const char* hangUp = std::getenv("VORQ_FAKE_SERIAL_HANG_UP");
  // Only the exact text "1" turns the hang-up behaviour on; any other value leaves it off.
  state.hangUpAfterInput = hangUp != nullptr && std::strcmp(hangUp, "1") == 0;
  const char* names = std::getenv("VORQ_FAKE_SERIAL_PORTS");
  if (names == nullptr) {
    return;
  }
  std::stringstream list(names);
  std::string name;
  // Splits on commas as given, so "a,,b" also creates a port with an empty name and a repeated
  // name is listed twice.
  while (std::getline(list, name, ',')) {
    state.ports[name].exists = true;
    state.listed.push_back(name);
  }
}

// Counts a call on a port that is not open; true when the call may go on.
bool checkOpen(PortState& port, const sp_port* handle) {
  // The caller decides what to do with a false result; sp_wait ignores it and only wants the
  // count.
  if (handle->open) {
    return true;
  }
  ++port.counters["misuse"];
  return false;
}

}  // namespace

extern "C" {

void fake_serial_reset() {
  Fake& state = fake();
  std::lock_guard lock(state.mutex);
  state.ports.clear();
  state.listed.clear();
  // Marking the environment as read stops a later list or lookup from adding the variable's ports
  // on top of what the test scripts.
  state.environmentRead = true;
}

void fake_serial_add_port(const char* name) {
  Fake& state = fake();
  std::lock_guard lock(state.mutex);
  state.ports[name].exists = true;
  // Listed again even when the name already exists, so duplicates reach sp_list_ports the way the
  // port-order test needs.
  state.listed.emplace_back(name);
}

void fake_serial_feed(const char* name, const void* data, int size) {
  Fake& state = fake();
  {
    std::lock_guard lock(state.mutex);
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The entry is created if needed, so bytes can be fed before the port is added or opened; they
    // wait in the queue until read.
    state.ports[name].input.insert(state.ports[name].input.end(), bytes, bytes + size);
  }
  // Notified after the lock is released, so a woken sp_wait can take the mutex at once.
  state.changed.notify_all();
}

void fake_serial_hang_up(const char* name) {
  Fake& state = fake();
  {
    std::lock_guard lock(state.mutex);
    state.ports[name].hungUp = true;
  }
  state.changed.notify_all();
}

void fake_serial_fail_open(const char* name, int code, const char* message) {
  Fake& state = fake();
  std::lock_guard lock(state.mutex);
  // No notify: only sp_open looks at this, and it never waits.
  state.ports[name].openFailure = Failure{code, message};
}

void fake_serial_fail_reading(const char* name, int code, const char* message) {
  Fake& state = fake();
  {
    std::lock_guard lock(state.mutex);
    state.ports[name].readFailure = Failure{code, message};
  }
  // A pending read failure counts as ready in sp_wait, so a waiting reader must be woken to find
  // it.
  state.changed.notify_all();
}

long fake_serial_query(const char* name, const char* what) {
  Fake& state = fake();
  std::lock_guard lock(state.mutex);
  // Asking about an unknown name creates an empty entry and answers 0, which is how the tests
  // check names that were never opened.
  PortState& port = state.ports[name];
  if (std::strcmp(what, "pending") == 0) {
    return static_cast<long>(port.input.size());
  }
  return port.counters[what];
}

sp_return sp_list_ports(sp_port*** list_ptr) {
  Fake& state = fake();
  std::lock_guard lock(state.mutex);
  readEnvironment(state);
  // One extra slot holds the null terminator that sp_free_port_list stops at; with no ports the
  // list is just that null.
  auto** list = new sp_port*[state.listed.size() + 1];
  std::size_t i = 0;
  for (const std::string& name : state.listed) {
    list[i++] = new sp_port{name};
  }
  list[i] = nullptr;
  *list_ptr = list;
  return SP_OK;
}

char* sp_get_port_name(const sp_port* port) {
  // The pointer stays valid only while the handle lives and its name is unchanged.
  return const_cast<char*>(port->name.c_str());
}

void sp_free_port_list(sp_port** ports) {
  for (sp_port** port = ports; *port != nullptr; ++port) {
    delete *port;
  }
  delete[] ports;
}

sp_return sp_get_port_by_name(const char* portname, sp_port** port_ptr) {
  *port_ptr = nullptr;
  Fake& state = fake();
  std::lock_guard lock(state.mutex);
  readEnvironment(state);
  const auto port = state.ports.find(portname);
  // Entries created only by feeding, querying or scripting do not exist, so opening them fails
  // like an unknown port.
  if (port == state.ports.end() || !port->second.exists) {
    return fail(2, "fake: no such port");
  }
  *port_ptr = new sp_port{portname};
  return SP_OK;
}

void sp_free_port(sp_port* port) {
  Fake& state = fake();
  {
    std::lock_guard lock(state.mutex);
    PortState& entry = state.ports[port->name];
    ++entry.counters["frees"];
    if (port->open) {
      // A handle freed while still open is counted as misuse on top of the free.
      ++entry.counters["misuse"];  // freed without being closed
    }
  }
  delete port;
}

sp_return sp_open(sp_port* port, sp_mode flags) {
  Fake& state = fake();
  std::lock_guard lock(state.mutex);
  PortState& entry = state.ports[port->name];
  if (entry.openFailure) {
    // Copied out before reset so the failure is reported once; the next open goes on normally.
    const Failure failure = *entry.openFailure;
    entry.openFailure.reset();
    return fail(failure.code, failure.message);
  }
  // Tracks one opener per name across all handles: a second handle opening the same name while the
  // first is open gets the busy error.
  if (entry.counters["open"] != 0) {
    return fail(16, "fake: port busy");
  }
  port->open = true;
  entry.counters["open"] = 1;
  ++entry.counters["opens"];
  entry.counters["mode"] = flags;
  // The environment file's bytes are appended on every open, so reopening a port delivers them
  // again.
  const std::vector<unsigned char> input = environmentInput();
  entry.input.insert(entry.input.end(), input.begin(), input.end());
  return SP_OK;
}

sp_return sp_close(sp_port* port) {
  Fake& state = fake();
  std::lock_guard lock(state.mutex);
  PortState& entry = state.ports[port->name];
  if (!checkOpen(entry, port)) {
    return fail(9, "fake: port not open");
  }
  port->open = false;
  entry.counters["open"] = 0;
  ++entry.counters["closes"];
  return SP_OK;
}

sp_return sp_new_config(sp_port_config** config_ptr) {
  *config_ptr = new sp_port_config;
  return SP_OK;
}

void sp_free_config(sp_port_config* config) {
  // Not tied to a port name; counted under the empty name.
  Fake& state = fake();
  {
    std::lock_guard lock(state.mutex);
    ++state.ports[""].counters["config_frees"];
  }
  delete config;
}

sp_return sp_set_config_baudrate(sp_port_config* config, int baudrate) {
  config->baudrate = baudrate;
  return SP_OK;
}

sp_return sp_set_config_bits(sp_port_config* config, int bits) {
  config->bits = bits;
  return SP_OK;
}

sp_return sp_set_config_parity(sp_port_config* config, sp_parity parity) {
  config->parity = parity;
  return SP_OK;
}

sp_return sp_set_config_stopbits(sp_port_config* config, int stopbits) {
  config->stopbits = stopbits;
  return SP_OK;
}

// Settings are copied only when the port is open; on a closed handle nothing is recorded and the
// call counts as misuse.
sp_return sp_set_config(sp_port* port, const sp_port_config* config) {
  Fake& state = fake();
  std::lock_guard lock(state.mutex);
  PortState& entry = state.ports[port->name];
  if (!checkOpen(entry, port)) {
    return fail(9, "fake: port not open");
  }
  entry.counters["baudrate"] = config->baudrate;
  entry.counters["bits"] = config->bits;
  entry.counters["parity"] = config->parity;
  entry.counters["stopbits"] = config->stopbits;
  return SP_OK;
}

sp_return sp_new_event_set(sp_event_set** result_ptr) {
  *result_ptr = new sp_event_set{nullptr, nullptr, 0};
  return SP_OK;
}

sp_return sp_add_port_events(sp_event_set* event_set, const sp_port* port, sp_event mask) {
  // Grows both arrays by one by copying into new ones and freeing the old, so count always matches
  // their length. For example, a set with 2 ports gets new arrays of 3 with the new port last.
  auto** handles = new const sp_port*[event_set->count + 1];
  auto* masks = new sp_event[event_set->count + 1];
  std::copy_n(static_cast<const sp_port**>(event_set->handles), event_set->count, handles);
  std::copy_n(event_set->masks, event_set->count, masks);
  handles[event_set->count] = port;
  masks[event_set->count] = mask;
  delete[] static_cast<const sp_port**>(event_set->handles);
  delete[] event_set->masks;
  event_set->handles = static_cast<void*>(handles);
  event_set->masks = masks;
  ++event_set->count;
  return SP_OK;
}

void sp_free_event_set(sp_event_set* event_set) {
  delete[] static_cast<const sp_port**>(event_set->handles);
  delete[] event_set->masks;
  delete event_set;
}

sp_return sp_wait(sp_event_set* event_set, unsigned int timeout_ms) {
  Fake& state = fake();
  const auto* const* handles = static_cast<const sp_port* const*>(event_set->handles);
  std::unique_lock lock(state.mutex);
  const auto ready = [&] {
    for (unsigned i = 0; i < event_set->count; ++i) {
      PortState& entry = state.ports[handles[i]->name];
      // The hang-up-after-input mode counts as ready for any existing port, so once its input is
      // drained each wait returns at once with nothing to read.
      if (!entry.input.empty() || entry.readFailure || entry.hungUp || (state.hangUpAfterInput && entry.exists)) {
        return true;
      }
    }
    return false;
  };
  for (unsigned i = 0; i < event_set->count; ++i) {
    // Waiting on a closed handle is counted as misuse, but the wait still goes ahead.
    checkOpen(state.ports[handles[i]->name], handles[i]);
  }
  for (unsigned i = 0; i < event_set->count; ++i) {
    // Counted before waiting, once per port in the set, so tests can bound how often a reader woke
    // up.
    ++state.ports[handles[i]->name].counters["waits"];
  }
  // Always returns SP_OK, both when the predicate holds and on timeout; the caller learns which
  // only by asking how much input waits.
  state.changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), ready);
  return SP_OK;
}

sp_return sp_input_waiting(sp_port* port) {
  Fake& state = fake();
  std::lock_guard lock(state.mutex);
  PortState& entry = state.ports[port->name];
  if (!checkOpen(entry, port)) {
    return fail(9, "fake: port not open");
  }
  if (entry.readFailure) {
    const Failure failure = *entry.readFailure;
    // A read failure is reported once, and only here: sp_nonblocking_read never looks at it, and
    // the next call succeeds again.
    entry.readFailure.reset();
    return fail(failure.code, failure.message);
  }
  return static_cast<sp_return>(entry.input.size());
}

sp_return sp_nonblocking_read(sp_port* port, void* buf, size_t count) {
  Fake& state = fake();
  std::lock_guard lock(state.mutex);
  PortState& entry = state.ports[port->name];
  if (!checkOpen(entry, port)) {
    return fail(9, "fake: port not open");
  }
  // Takes what is there up to count; for example, asking for 64 bytes with 10 queued copies and
  // removes 10 and returns 10, and with none queued it returns 0.
  const std::size_t taken = std::min(count, entry.input.size());
  std::copy_n(entry.input.begin(), taken, static_cast<unsigned char*>(buf));
  entry.input.erase(entry.input.begin(), entry.input.begin() + static_cast<std::ptrdiff_t>(taken));
  entry.counters["bytes_read"] += static_cast<long>(taken);
  return static_cast<sp_return>(taken);
}

// Reads this thread's own last failure; a successful call does not clear it.
int sp_last_error_code() {
  return lastError.code;
}

char* sp_last_error_message() {
  // A fresh copy the caller must free with sp_free_error_message, which uses free to match strdup.
  return strdup(lastError.message.c_str());
}

void sp_free_error_message(char* message) {
  std::free(message);
}

}  // extern "C"
