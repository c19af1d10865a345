#pragma once

#include <ostream>
#include <vector>

#include "analysis/compared_session.h"
#include "analysis/comparison_alignment.h"
#include "container/json_value.h"

namespace vorq::cli {

// The comparison of flights as `vorq compare` prints it: the sessions with their shifts, the
// configuration differences and the headline figures with their change against the first.
void printComparison(std::ostream& out, const std::vector<ComparedSession>& sessions, ComparisonAlignment alignment);

// The same as one JSON document: "alignment", "sessions" (file, id, shiftUs, anchored),
// "configurationDifferences" (key → one value per session, null where absent) and "figures"
// (key → one value per session, null where not computed).
JsonValue comparisonJson(const std::vector<ComparedSession>& sessions, ComparisonAlignment alignment);

}  // namespace vorq::cli
