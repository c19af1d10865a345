/*
 * Names, lists and resolves recovery journals inside one folder. A new name is the session's UTC
 * start, written as year-month-day then hour-minute-second, followed by four random hex digits, so
 * sorting the names sorts by start time. An id is a file's stem, and resolving an id returns an
 * existing regular file in the folder or an empty path.
 */
#include "recovery/recovery_folder.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

#include "container/path_text.h"
#include "recovery/recovery_journal_reader.h"

namespace vorq {
namespace {

constexpr std::string_view kExtension = ".journal";

}  // namespace

std::vector<std::filesystem::path> recoveryJournals(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> journals;
  std::error_code error;
  // The error_code overload turns a missing or unreadable folder into an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.is_regular_file(error) && entry.path().extension() == kExtension) {
      journals.push_back(entry.path());
    }
  }
  // Zero-padded, time-first names make this path sort oldest first.
  std::sort(journals.begin(), journals.end());
  return journals;
}

std::filesystem::path newRecoveryJournalPath(const std::filesystem::path& folder, UtcTime startedAtUtc) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    throw RecoveryJournalError("No se pudo crear la carpeta de recuperación " + utf8Text(folder) + " (" +
                               error.message() + ")");
  }
  const auto day = std::chrono::floor<std::chrono::days>(startedAtUtc);
  const std::chrono::year_month_day date(day);
  // The time of day is what remains after the day is floored away, cut to whole seconds.
  const std::chrono::hh_mm_ss time(std::chrono::floor<std::chrono::seconds>(startedAtUtc - day));
  std::random_device random;
  std::array<char, 64> name{};
  // The random 16-bit suffix, printed as four hex digits, separates sessions started in the same
  // second.
  std::snprintf(name.data(), name.size(), "%04d%02u%02u-%02d%02d%02d-%04x", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()), static_cast<unsigned>(random() & 0xFFFFU));
  return folder / (std::string(name.data()) + std::string(kExtension));
}

std::string recoveryJournalId(const std::filesystem::path& journal) {
  return utf8Text(journal.stem());
}

std::filesystem::path recoveryJournalPath(const std::filesystem::path& folder, const std::string& id) {
  const std::string fileName = id + std::string(kExtension);
  const std::filesystem::path name = pathFromUtf8(fileName);
  // Rejects empty ids, separators, colons and the dot names, so the result can only be a direct
  // child of `folder`.
  if (id.empty() || name.has_parent_path() || id.find_first_of("/\\:") != std::string::npos || id == "." ||
      id == "..") {
    return {};
  }
  const std::filesystem::path path = folder / name;
  std::error_code error;
  // Gives an empty path both when no such file exists and when the check itself fails.
  return std::filesystem::is_regular_file(path, error) ? path : std::filesystem::path();
}

}  // namespace vorq
