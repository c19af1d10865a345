#pragma once

#include <cstddef>

namespace vorq::export_limits {

// Each throws VorqExportLimitError, naming the limit, when a file would break what the reader
// accepts; the writer refuses such a session rather than produce a file nobody can open.
void checkSampleCount(std::size_t samples);
void checkExpandedBytes(std::size_t bytes);
void checkFileBytes(std::size_t bytes);

}  // namespace vorq::export_limits
