#include "library/library_scan.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>

namespace vorq {
namespace {

namespace fs = std::filesystem;

struct FoundFile {
  fs::path path;
  std::string key;
  std::int64_t size = 0;
  std::int64_t modifiedNs = 0;
};

bool isVorqFile(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return extension == ".vorq";
}

// Every .vorq file below the folder. Folders that cannot be entered are skipped: their files
// then count as vanished, as they would if the drive were unplugged.
void findFiles(const fs::path& folder, std::vector<FoundFile>& found) {
  std::error_code error;
  fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
  for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    const fs::directory_entry& entry = *walk;
    std::error_code statError;
    if (!entry.is_regular_file(statError) || !isVorqFile(entry.path())) {
      continue;
    }
    const auto size = entry.file_size(statError);
    const auto modified = entry.last_write_time(statError);
    if (statError) {
      continue;
    }
    found.push_back(
        {.path = entry.path(),
         .key = libraryPathText(entry.path()),
         .size = static_cast<std::int64_t>(size),
         .modifiedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count()});
  }
}

// Results travel from the workers to the writing thread through this queue.
class ResultQueue {
 public:
  void push(IndexedFile file) {
    {
      std::lock_guard lock(_mutex);
      _results.push_back(std::move(file));
    }
    _ready.notify_one();
  }

  IndexedFile pop() {
    std::unique_lock lock(_mutex);
    _ready.wait(lock, [this] { return !_results.empty(); });
    IndexedFile file = std::move(_results.front());
    _results.pop_front();
    return file;
  }

 private:
  std::mutex _mutex;
  std::condition_variable _ready;
  std::deque<IndexedFile> _results;
};

}  // namespace

LibraryScanSummary scanLibrary(FlightLibrary& library, const LibraryScanOptions& options) {
  LibraryScanSummary summary;
  std::unordered_map<std::string, FlightLibrary::FileStamp> stamps = library.fileStamps();

  std::vector<FoundFile> found;
  for (const fs::path& folder : library.folders()) {
    findFiles(folder, found);
  }

  std::vector<FoundFile> toRead;
  std::vector<std::string> reappeared;
  std::unordered_set<std::string> seen;
  for (FoundFile& file : found) {
    if (!seen.insert(file.key).second) {
      continue;  // reached through two folders, one inside the other
    }
    const auto known = stamps.find(file.key);
    if (known != stamps.end() && known->second.size == file.size && known->second.modifiedNs == file.modifiedNs) {
      ++summary.unchanged;
      if (known->second.missing) {
        reappeared.push_back(file.key);
      }
      continue;
    }
    toRead.push_back(std::move(file));
  }
  std::vector<std::string> vanished;
  for (const auto& [path, stamp] : stamps) {
    if (!stamp.missing && !seen.contains(path)) {
      vanished.push_back(path);
    }
  }
  library.setMissing(reappeared, false);
  library.setMissing(vanished, true);
  summary.vanished = vanished.size();

  // Workers take the next file by index; the writer stores results in the order they finish.
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  ResultQueue results;
  const unsigned cores = std::max(1U, std::thread::hardware_concurrency());
  const std::size_t workerCount = std::min<std::size_t>(options.workers != 0 ? options.workers : cores, toRead.size());
  std::vector<std::jthread> workers;
  for (std::size_t w = 0; w < workerCount; ++w) {
    workers.emplace_back([&] {
      for (;;) {
        const std::size_t index = next.fetch_add(1);
        const bool cancelled = stop.load() || (options.cancel != nullptr && options.cancel->load());
        if (index >= toRead.size()) {
          return;
        }
        if (cancelled) {
          // An empty result tells the writer this file was skipped.
          results.push(IndexedFile{});
          continue;
        }
        const FoundFile& file = toRead[index];
        results.push(indexVorqFile(file.path, file.size, file.modifiedNs));
      }
    });
  }

  // Every file handed out produces exactly one result, so the writer knows when it is done.
  try {
    for (std::size_t done = 0; done < toRead.size(); ++done) {
      IndexedFile file = results.pop();
      // Once cancelled, results already under way are dropped rather than written.
      if (file.path.empty() || (options.cancel != nullptr && options.cancel->load())) {
        summary.cancelled = true;
      } else {
        const bool known = stamps.contains(libraryPathText(file.path));
        library.store(file);
        ++(known ? summary.changed : summary.added);
        if (file.problem) {
          ++summary.invalid;
        }
      }
      if (options.progress) {
        options.progress(done + 1, toRead.size());
      }
    }
  } catch (...) {
    // Workers still running would push into a queue no one reads; stop them first.
    stop = true;
    next = toRead.size();
    throw;
  }
  return summary;
}

}  // namespace vorq
