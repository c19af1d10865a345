/*
 * Opens libserialport at run time, either from the file or folder named by the environment
 * variable or through the platform's library search, and binds each function it uses to a pointer.
 * A missing file or missing function throws SerialLibraryError carrying a Spanish message. load()
 * chooses how the library is opened, the private constructor resolves the pointers, and
 * portNames() and lastErrorText() wrap the list and error calls, freeing what the library
 * allocates.
 */
#include "sources/serial_port_library.h"

#include <QDir>
#include <QFileInfo>

namespace vorq {
namespace {

// The file names the library goes by on each platform, most usual first.
QStringList platformFileNames() {
#if defined(_WIN32)
  return {QStringLiteral("libserialport-0.dll"), QStringLiteral("libserialport.dll"), QStringLiteral("serialport.dll")};
#elif defined(__APPLE__)
  return {QStringLiteral("libserialport.0.dylib"), QStringLiteral("libserialport.dylib")};
#else
  return {QStringLiteral("libserialport.so.0"), QStringLiteral("libserialport.so")};
#endif
}

// Every error path ends here, so all messages share one prefix; because of noreturn, the callers
// can end without a return after calling it.
[[noreturn]] void fail(const QString& detail) {
  throw SerialLibraryError(QStringLiteral("No se pudo cargar libserialport: %1").arg(detail).toStdString());
}

// It throws rather than returning an unloaded library, so callers only ever receive a loaded one.
std::unique_ptr<DynamicLibrary> openFile(const QString& path) {
  auto library = std::make_unique<DynamicLibrary>(path);
  if (!library->isLoaded()) {
    fail(library->errorText());
  }
  return library;
}

// LIBSERIALPORT_PATH, when set, is the only place looked at: a user who points at a library
// wants that one, not whichever the system search happens to find.
std::unique_ptr<DynamicLibrary> openConfigured(const QString& configured) {
  const QFileInfo info(configured);
  if (!info.exists()) {
    fail(QStringLiteral("%1 indica «%2», que no existe")
             .arg(QLatin1String(SerialPortLibrary::kPathVariable), configured));
  }
  // A path to a file is loaded as given, whatever its name.
  if (!info.isDir()) {
    return openFile(info.absoluteFilePath());
  }
  const QDir folder(info.absoluteFilePath());
  // The first name present in platform order is chosen; if that file then fails to load, the error
  // is thrown and later names are not tried.
  for (const QString& name : platformFileNames()) {
    if (folder.exists(name)) {
      return openFile(folder.filePath(name));
    }
  }
  fail(QStringLiteral("la carpeta %1 no contiene %2")
           .arg(folder.path(), platformFileNames().join(QStringLiteral(" ni "))));
}

std::unique_ptr<DynamicLibrary> openFromSystemSearch() {
  QString firstError;
  for (const QString& name : platformFileNames()) {
    // Bare names let the platform search resolve them; the first that loads wins, and on total
    // failure the error of the first, most usual name is reported.
    auto library = std::make_unique<DynamicLibrary>(name);
    if (library->isLoaded()) {
      return library;
    }
    if (firstError.isEmpty()) {
      firstError = library->errorText();
    }
  }
  fail(firstError);
}

template <typename Function>
void resolve(const DynamicLibrary& library, Function& function, const char* name) {
  // The void* from symbol() is cast to the member's exact function-pointer type; null means the
  // library does not export that name.
  function = reinterpret_cast<Function>(library.symbol(name));
  if (function == nullptr) {
    fail(QStringLiteral("la biblioteca no tiene la función %1").arg(QLatin1String(name)));
  }
}

}  // namespace

std::shared_ptr<const SerialPortLibrary> SerialPortLibrary::load() {
  const QString configured = qEnvironmentVariable(kPathVariable);
  // It is built with new because the constructor is private; if the constructor throws, the
  // already-built _library member is destroyed and the library is unloaded.
  return std::shared_ptr<const SerialPortLibrary>(
      new SerialPortLibrary(configured.isEmpty() ? openFromSystemSearch() : openConfigured(configured)));
}

SerialPortLibrary::SerialPortLibrary(std::unique_ptr<DynamicLibrary> library) : _library(std::move(library)) {
  // All 23 function pointers are resolved here, so a constructed object never holds a null one.
  const DynamicLibrary& lib = *_library;
  resolve(lib, listPorts, "sp_list_ports");
  resolve(lib, getPortName, "sp_get_port_name");
  resolve(lib, freePortList, "sp_free_port_list");
  resolve(lib, getPortByName, "sp_get_port_by_name");
  resolve(lib, freePort, "sp_free_port");
  resolve(lib, newConfig, "sp_new_config");
  resolve(lib, freeConfig, "sp_free_config");
  resolve(lib, setConfigBaudrate, "sp_set_config_baudrate");
  resolve(lib, setConfigBits, "sp_set_config_bits");
  resolve(lib, setConfigParity, "sp_set_config_parity");
  resolve(lib, setConfigStopbits, "sp_set_config_stopbits");
  resolve(lib, open, "sp_open");
  resolve(lib, setConfig, "sp_set_config");
  resolve(lib, close, "sp_close");
  resolve(lib, newEventSet, "sp_new_event_set");
  resolve(lib, addPortEvents, "sp_add_port_events");
  resolve(lib, wait, "sp_wait");
  resolve(lib, freeEventSet, "sp_free_event_set");
  resolve(lib, inputWaiting, "sp_input_waiting");
  resolve(lib, nonblockingRead, "sp_nonblocking_read");
  resolve(lib, lastErrorCode, "sp_last_error_code");
  resolve(lib, lastErrorMessage, "sp_last_error_message");
  resolve(lib, freeErrorMessage, "sp_free_error_message");
}

QStringList SerialPortLibrary::portNames() const {
  QStringList names;
  sp_port** ports = nullptr;
  // A failed call or a null list gives an empty result rather than an error.
  if (listPorts(&ports) < 0 || ports == nullptr) {
    return names;
  }
  // The list is an array of port pointers that ends with a null entry.
  for (sp_port** port = ports; *port != nullptr; ++port) {
    if (const char* name = getPortName(*port)) {
      names.append(QString::fromUtf8(name));
    }
  }
  // The list is freed only after each name has been copied into a QString, because the name
  // pointers belong to the list.
  freePortList(ports);
  return names;
}

QString SerialPortLibrary::lastErrorText() const {
  const int code = lastErrorCode();
  char* message = lastErrorMessage();
  // A null message becomes empty text, giving for example ", errno = 0"; trimming keeps a trailing
  // newline from landing before the comma.
  QString text = QString::fromLocal8Bit(message != nullptr ? message : "");
  if (message != nullptr) {
    freeErrorMessage(message);
  }
  return QStringLiteral("%1, errno = %2").arg(text.trimmed()).arg(code);
}

}  // namespace vorq
