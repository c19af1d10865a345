#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "dashboard/dashboard_choices.h"

class QSettings;

// What the station remembers between runs, as desktop programs do: the window's size and place,
// the audience level, and the last folder used to open a file and to save one. Kept in the
// QSettings it is given (the registry on Windows, a file elsewhere; tests give a scratch file).
// A value missing or unreadable reads as nothing, and the window starts as on a first run.

namespace vorq {

enum class FileDialogPurpose {
  open,
  save,
};

class UserPreferences {
 public:
  // `settings` must outlive the preferences.
  explicit UserPreferences(QSettings& settings);

  [[nodiscard]] std::optional<QByteArray> windowGeometry() const;
  void setWindowGeometry(const QByteArray& geometry);

  [[nodiscard]] std::optional<AudienceMode> audience() const;
  void setAudience(AudienceMode audience);

  // Empty when none has been used yet.
  [[nodiscard]] QString lastFolder(FileDialogPurpose purpose) const;
  void setLastFolder(FileDialogPurpose purpose, const QString& folder);

 private:
  QSettings& _settings;
};

}  // namespace vorq
