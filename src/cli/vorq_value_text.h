#pragma once

#include <string>

#include "container/vorq_telemetry_sample.h"

namespace vorq::cli {

// A stored value as the file writes it: integers in decimal, reals in the file's number form
// (10.0, 1e-7), true/false, texts as they are, and the empty text for an absent value.
std::string valueText(const VorqValue& value);
void appendValueText(std::string& out, const VorqValue& value);

}  // namespace vorq::cli
