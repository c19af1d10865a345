#pragma once

#include <optional>
#include <string>
#include <vector>

#include "library/library_query.h"

namespace vorq::cli {

// The query from `--where` conditions and `--sort`:
//   desde=FECHA  hasta=FECHA  (ISO 8601; a date alone means that whole day, local time)
//   dispositivo=TEXTO  texto=TEXTO  rpm-min=N  rpm-max=N  con-fallos  con-saturacion  presentes
// Absent, with the Spanish reason in `problem`, for a condition or sort column it does not know.
std::optional<LibraryQuery> libraryQueryFrom(const std::vector<std::string>& conditions,
                                             const std::optional<std::string>& sort, std::string& problem);

}  // namespace vorq::cli
