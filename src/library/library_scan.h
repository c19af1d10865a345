#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

#include "library/flight_library.h"

namespace vorq {

struct LibraryScanSummary {
  std::size_t added = 0;
  std::size_t changed = 0;
  std::size_t unchanged = 0;
  std::size_t vanished = 0;
  // Of the files read in this scan, those that failed validation.
  std::size_t invalid = 0;
  bool cancelled = false;
};

struct LibraryScanOptions {
  // Called on the scanning thread after each file read: files done, files to read.
  std::function<void(std::size_t done, std::size_t total)> progress;
  // Set from any thread to stop after the files in hand; what was written stays.
  const std::atomic<bool>* cancel = nullptr;
  // Threads that decode and analyse; 0 means one per core.
  unsigned workers = 0;
};

// Brings the index up to date with the library's folders, searched recursively for .vorq
// files. Files with the size and modification time the index holds are not read again; new and
// changed ones are decoded and analysed on worker threads and written by the calling thread,
// one transaction per file, so a scan cut short leaves every file either indexed or as before.
// Files no longer found are marked missing.
LibraryScanSummary scanLibrary(FlightLibrary& library, const LibraryScanOptions& options = {});

}  // namespace vorq
