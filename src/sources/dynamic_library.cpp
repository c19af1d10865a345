#include "sources/dynamic_library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vorq {

#ifdef _WIN32

namespace {
QString lastSystemError() {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, GetLastError(), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  QString message = QString::fromWCharArray(text, static_cast<qsizetype>(length)).trimmed();
  LocalFree(text);
  return message;
}
}  // namespace

DynamicLibrary::DynamicLibrary(const QString& path) {
  // Without a folder in the name, Windows searches the program's folder and the system path.
  _handle = LoadLibraryW(reinterpret_cast<const wchar_t*>(path.utf16()));
  if (_handle == nullptr) {
    _errorText = QStringLiteral("%1 no se puede cargar (%2)").arg(path, lastSystemError());
  }
}

DynamicLibrary::~DynamicLibrary() {
  if (_handle != nullptr) {
    FreeLibrary(static_cast<HMODULE>(_handle));
  }
}

void* DynamicLibrary::symbol(const char* name) const {
  if (_handle == nullptr) {
    return nullptr;
  }
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(_handle), name));
}

#else

DynamicLibrary::DynamicLibrary(const QString& path) {
  // RTLD_LOCAL keeps the library's symbols out of the global scope, so two different builds of
  // the same library (a test double and the real one) can be loaded side by side.
  _handle = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
  if (_handle == nullptr) {
    // The loader's words ("file too short") only after the Spanish sentence.
    const char* error = dlerror();
    _errorText = QStringLiteral("%1 no se puede cargar").arg(path);
    if (error != nullptr) {
      _errorText += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(error));
    }
  }
}

DynamicLibrary::~DynamicLibrary() {
  if (_handle != nullptr) {
    dlclose(_handle);
  }
}

void* DynamicLibrary::symbol(const char* name) const {
  return _handle != nullptr ? dlsym(_handle, name) : nullptr;
}

#endif

}  // namespace vorq
