/*
 * Builds .vorq file bytes for tests from plain structs. A RecordedFile lists RecordedSessions, and
 * each default session carries the station's ten settings, its 23 channels from channelTable(),
 * and five rows cut from a real export. vorqFileBytes writes one session list entry and three
 * documents per session: metadata.json, channels.json and samples.jsonl. It then inserts
 * manifest.json first, followed by the session documents, then checksums.json, and lets
 * VorqFileBuilder produce the bytes. Tests change only the fields they care about, such as ids,
 * row counts or missing times.
 */
#pragma once

// .vorq files for the viewer's tests, described by what the viewer shows: sessions with their
// channels, rows and saved configuration. The documents are laid out as the station writes
// them and protected with fresh digests, so the real reader accepts them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "container/channel_table.h"
#include "container/json_value.h"
#include "container/json_writer.h"
#include "container/vorq_telemetry_exporter.h"
#include "support/vorq_file_builder.h"
#include "support/vorq_samples.h"

namespace vorq::testing {

// Members are added in a fixed order. Interpolation is always "step". audience and enumValues are
// written only when given, or when not empty.
inline JsonValue channelJson(const std::string& id, const std::string& label, const std::string& valueType,
                             const std::string& unit, const std::optional<std::string>& audience,
                             const JsonObject& enumValues = {}) {
  JsonValue channel{JsonObject{}};
  channel.add("id", id).add("label", label).add("valueType", valueType).add("unit", unit);
  channel.add("interpolation", "step");
  if (audience) channel.add("audience", *audience);
  if (!enumValues.empty()) channel.add("enumValues", enumValues);
  return channel;
}

// The 23 channels the station writes, as it writes them.
inline JsonArray writtenChannels() {
  JsonArray channels;
  // Every written channel gets an audience, because the table's value is always passed.
  for (const ChannelDefinition& definition : channelTable()) {
    JsonObject names;
    // Each enum entry becomes an object member from index to name.
    for (const auto& [index, name] : definition.enumValues) names.push_back({std::string(index), std::string(name)});
    channels.push_back(channelJson(std::string(definition.id), std::string(definition.label),
                                   std::string(definition.valueType), std::string(definition.unit),
                                   std::string(definition.audience), names));
  }
  return channels;
}

// Rows of a realistic recording, as the station writes them for the written channels.
inline std::vector<std::string> writtenRows(std::size_t count) {
  // Encodes a whole file at a fixed time and reads back the first session's samples text, so the
  // rows are exactly what the exporter writes.
  const std::vector<std::uint8_t> file =
      VorqTelemetryExporter::encode(std::nullopt, std::nullopt, realisticSamples(count), std::nullopt, "simulator",
                                    UtcTime(std::chrono::seconds(1'741'180'029)));
  const std::string text = VorqFileBuilder::from(file).text("sessions/session-0001/samples.jsonl");
  std::vector<std::string> rows;
  // With the text ending in a newline, such as "a\nb\n", the rows are "a" and "b", with no empty
  // row after them.
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    rows.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

// The ten settings the station saves, in its order.
inline JsonObject writtenConfiguration() {
  // JsonObject keeps insertion order, so the settings come out in this order.
  return {{"flight.delay_s", 10},           {"flight.duration_s", 240}, {"motor.target_rpm", 10500},
          {"motor.kv_rpm_per_v", 520},      {"motor.poles", 14},        {"battery.cells", 6},
          {"motor.ramp_profile", "normal"}, {"esc.dshot_limit", 1800},  {"diagnostics.lab_mode", false},
          {"diagnostics.lab_flags", 0}};
}

// Defaults alone make a complete one-session file.
struct RecordedSession {
  std::string id = "session-0001";
  // Absent: the member is written as null.
  std::optional<std::string> startedAtUtc = "2025-03-05T13:07:09.000Z";
  JsonObject configuration = writtenConfiguration();
  JsonArray channels = writtenChannels();
  // Compact JSON arrays: elapsed microseconds, sequence, then one value per channel.
  std::vector<std::string> rows = writtenRows(5);
  // Absent: the elapsed time of the last row.
  std::optional<std::int64_t> durationUs;
};

struct RecordedFile {
  // Absent: the member is left out of the manifest, unlike a session's start time, which becomes
  // null.
  std::optional<std::string> createdAtUtc = "2025-03-05T13:20:00.000Z";
  std::string createdByVersion = "0.17.3+29";
  std::vector<RecordedSession> sessions{RecordedSession{}};
};

inline JsonValue timeOrNull(const std::optional<std::string>& time) {
  return time ? JsonValue(*time) : JsonValue(nullptr);
}

// A row starts with '[', so substr(1) begins at the elapsed microseconds, and stoll stops at the
// first comma: "[250000,3,…]" gives 250000. Rows must not be empty.
inline std::int64_t lastElapsedUs(const RecordedSession& session) {
  return std::stoll(session.rows.back().substr(1));
}

inline std::vector<std::uint8_t> vorqFileBytes(const RecordedFile& file) {
  VorqFileBuilder builder;
  JsonValue sessions{JsonArray{}};
  std::vector<std::pair<std::string, std::string>> sessionEntries;
  for (const RecordedSession& session : file.sessions) {
    const std::string path = "sessions/" + session.id + "/";
    // value_or evaluates lastElapsedUs even when durationUs is set, so every session needs at
    // least one row.
    const std::int64_t durationUs = session.durationUs.value_or(lastElapsedUs(session));
    JsonValue entry{JsonObject{}};
    entry.add("id", session.id).add("path", path).add("startedAtUtc", timeOrNull(session.startedAtUtc));
    // The sample count is simply the number of rows.
    entry.add("durationUs", durationUs).add("sampleCount", static_cast<std::int64_t>(session.rows.size()));
    sessions.array().push_back(std::move(entry));

    JsonValue metadata{JsonObject{}};
    metadata.add("sessionId", session.id).add("startedAtUtc", timeOrNull(session.startedAtUtc));
    metadata.add("durationUs", durationUs).add("source", JsonObject{{"type", "simulator"}});
    metadata.add("device", JsonObject{{"family", "Vorq_KYR"}}).add("configuration", session.configuration);
    metadata.add("capture", JsonObject{{"complete", true}});
    JsonValue channels{JsonObject{}};
    channels.add("schemaVersion", "1.0").add("channels", session.channels);
    std::string rows;
    for (const std::string& row : session.rows) rows += row + "\n";
    // Session documents are gathered first so that the manifest, which lists every session, can be
    // inserted ahead of them.
    sessionEntries.emplace_back(path + "metadata.json", jsonDocument(metadata));
    sessionEntries.emplace_back(path + "channels.json", jsonDocument(channels));
    sessionEntries.emplace_back(path + "samples.jsonl", rows);
  }
  JsonValue manifest{JsonObject{}};
  manifest.add("format", "vorq-telemetry").add("formatVersion", "1.0").add("fileId", "test-file");
  if (file.createdAtUtc) manifest.add("createdAtUtc", *file.createdAtUtc);
  manifest.add("createdBy", JsonObject{{"application", "Vorq Telemetry"}, {"version", file.createdByVersion}});
  manifest.add("sessions", std::move(sessions));

  builder.insert("manifest.json", jsonDocument(manifest));
  for (auto& [name, text] : sessionEntries) builder.insert(name, text);
  builder.insert("checksums.json", "");
  return builder.build();
}

}  // namespace vorq::testing
