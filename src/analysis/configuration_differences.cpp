/*
 * Gathers every configuration key that any compared session stores, in order of first appearance,
 * and keeps only the keys whose values do not all match. Each kept key carries one value per
 * session, or absence where that session lacks the key, in comparison order. differenceValueText
 * then renders one of those values through the shared label table.
 */
#include "analysis/configuration_differences.h"

#include <algorithm>

#include "analysis/analysis_text.h"
#include "analysis/configuration_labels.h"

namespace vorq {
namespace {

// Two numbers compare by value, so 8000 and 8000.0 match. Any other pair falls to optional's
// equality: two absents are equal, and absent against present never is.
bool sameSetting(const std::optional<JsonValue>& a, const std::optional<JsonValue>& b) {
  if (a && b && a->isNumber() && b->isNumber()) {
    return a->number() == b->number();
  }
  return a == b;
}

std::optional<JsonValue> storedValue(const ComparedSession& session, const std::string& key) {
  const JsonValue* value = findMember(session.configuration, key);
  return value != nullptr ? std::optional<JsonValue>(*value) : std::nullopt;
}

}  // namespace

std::vector<ConfigurationDifference> configurationDifferences(std::span<const ComparedSession* const> sessions) {
  std::vector<std::string> keys;
  for (const ComparedSession* session : sessions) {
    for (const JsonMember& member : session->configuration) {
      // The linear search keeps first-appearance order, at a cost that grows with the square of
      // the number of distinct keys.
      if (std::find(keys.begin(), keys.end(), member.key) == keys.end()) {
        keys.push_back(member.key);
      }
    }
  }
  std::vector<ConfigurationDifference> differences;
  for (const std::string& key : keys) {
    ConfigurationDifference difference{.key = key, .label = analysis::settingLabel(key), .values = {}};
    for (const ComparedSession* session : sessions) {
      difference.values.push_back(storedValue(*session, key));
    }
    const auto& values = difference.values;
    // Every value is compared with the first session's. A key the first session lacks but another
    // stores therefore differs. With no sessions there are no keys, so values[0] is never read
    // from an empty vector.
    const bool allSame = std::all_of(values.begin(), values.end(), [&](const std::optional<JsonValue>& value) {
      return sameSetting(value, values[0]);
    });
    if (!allSame) {
      differences.push_back(std::move(difference));
    }
  }
  return differences;
}

std::string differenceValueText(const ConfigurationDifference& difference, std::size_t session) {
  // at() throws std::out_of_range for a session index past the compared sessions.
  const std::optional<JsonValue>& value = difference.values.at(session);
  return value ? analysis::settingValueText(difference.key, *value) : analysis::kNoFigure;
}

}  // namespace vorq
