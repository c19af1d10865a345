#pragma once

#include <QString>

namespace vorq {

// A shared library opened at run time. This is the one place that knows how the platform
// loads code (dlopen on Unix, LoadLibrary on Windows); the library stays loaded for the life of
// the object.
class DynamicLibrary {
 public:
  // Loads `path`: a full path, or a bare file name that the platform's usual search resolves.
  // On failure the object is not loaded and errorText() says why.
  explicit DynamicLibrary(const QString& path);
  ~DynamicLibrary();

  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  [[nodiscard]] bool isLoaded() const { return _handle != nullptr; }
  [[nodiscard]] const QString& errorText() const { return _errorText; }

  // The address of an exported function, or nullptr when the library has none of that name.
  [[nodiscard]] void* symbol(const char* name) const;

 private:
  void* _handle = nullptr;
  QString _errorText;
};

}  // namespace vorq
