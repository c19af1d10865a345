#pragma once

// The control side of the test-double serial library. Tests reach these through the same
// loaded library the source uses, so what they script is exactly what the source reads.

extern "C" {

// Forgets every port and counter.
void fake_serial_reset();
// Makes `name` exist and adds it to the port list (again, if it is there already).
void fake_serial_add_port(const char* name);
// Appends bytes the port will deliver once open.
void fake_serial_feed(const char* name, const void* data, int size);
// From now on every wait on the port reports it ready at once with nothing to read, as a line
// that was hung up does.
void fake_serial_hang_up(const char* name);
// The next sp_open of the port fails with this operating-system error.
void fake_serial_fail_open(const char* name, int code, const char* message);
// The next sp_input_waiting of the port fails with this operating-system error.
void fake_serial_fail_reading(const char* name, int code, const char* message);
// A counter or setting of the port: "opens", "closes", "frees", "config_frees", "misuse", "open",
// "mode", "baudrate", "bits", "parity", "stopbits", "bytes_read", "pending", "waits".
long fake_serial_query(const char* name, const char* what);
}
