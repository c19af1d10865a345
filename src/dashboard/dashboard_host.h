#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include "telemetry/utc_time.h"

namespace vorq {

// A transient message at the bottom of the window.
struct DashboardNotice {
  enum class Kind {
    information,
    // Something the user asked for did not happen (a headless host treats these as errors).
    failure,
  };

  struct Action {
    QString label;
    std::function<void()> run;
  };

  QString text;
  Kind kind = Kind::information;
  std::optional<Action> action{};
  bool closable = false;
  // Absent: the window's default display time.
  std::optional<std::chrono::milliseconds> duration{};
};

// A modal question with two answers that cannot be dismissed by clicking outside it.
struct DashboardQuestion {
  QString title;
  QString text;
  QString declineLabel;  // a plain text button
  QString acceptLabel;   // the emphasised button
};

// The one file-type group both file dialogs offer.
struct FileTypeFilter {
  QString label;
  QString extension;  // without the dot
};

// One session of a file, as a chooser lists it.
struct SessionOption {
  QString id;
  std::optional<UtcTime> startedAtUtc;
  std::chrono::microseconds duration{0};
};

// What only a window (or a headless stand-in for it) can do for the controller. Every
// question is answered through a callback, never by a nested event loop, so the controller
// keeps handling telemetry while the user thinks. A callback may run at once or later.
class DashboardHost {
 public:
  virtual ~DashboardHost() = default;

  virtual void showNotice(const DashboardNotice& notice) = 0;

  // `answer` gets true for the accept button, false for decline or for a dialog closed
  // without an answer.
  virtual void askQuestion(const DashboardQuestion& question, std::function<void(bool accepted)> answer) = 0;

  // `chosen` gets the path the user picked, or nothing when they cancelled.
  virtual void chooseSavePath(const QString& suggestedName, const FileTypeFilter& filter,
                              std::function<void(std::optional<QString> path)> chosen) = 0;
  virtual void chooseOpenPath(const FileTypeFilter& filter,
                              std::function<void(std::optional<QString> path)> chosen) = 0;

  // Asks which session of the file `fileName` to replay. `chosen` gets the index of the picked
  // one, or nothing when the user cancelled. Without a window to ask in, the first is used.
  virtual void chooseSessionToReplay(const QString& fileName, const std::vector<SessionOption>& sessions,
                                     std::function<void(std::optional<int> index)> chosen);

  // Shows `folder` in the system file manager and returns at once. Returns, in Spanish, why the
  // file manager could not be started.
  virtual std::optional<QString> openFolder(const QString& folder);
};

}  // namespace vorq
