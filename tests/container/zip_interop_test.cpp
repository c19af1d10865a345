// Files must travel between this station and other ZIP tools both ways; Python's zipfile
// stands in for them.
#include <gtest/gtest.h>

#include <filesystem>

#include "container/json_parser.h"
#include "container/vorq_telemetry_exporter.h"
#include "container/vorq_telemetry_reader.h"
#include "support/scratch_folder.h"
#include "support/vorq_file_builder.h"
#include "support/vorq_samples.h"

namespace vorq {
namespace {

namespace fs = std::filesystem;

// Fixture that writes station-encoded files into a scratch folder, where Python and sha256sum run
// on them as outside tools.
class ZipInteropTest : public ::testing::Test {
 protected:
  // Default configuration and identity, 40 realistic samples and port COM3 over serial; each test
  // starts from these bytes.
  std::vector<std::uint8_t> written() const {
    return VorqTelemetryExporter::encode(FlightConfiguration{}, DeviceIdentity{}, testing::realisticSamples(40),
                                         std::string("COM3"), "serial", UtcTime{});
  }

  testing::ScratchFolder _folder;
};

TEST_F(ZipInteropTest, WrittenFilesPassPythonsZipTestAndTheirDigestsMatchSha256sum) {
  const std::vector<std::uint8_t> file = written();
  _folder.write("vuelo.vorq", file);
  // `-m zipfile -t` reads every entry and checks its CRC. A zero exit code together with "Done
  // testing" on output means Python accepted the archive.
  const testing::CommandResult tested = _folder.run("python3 -m zipfile -t vuelo.vorq");
  ASSERT_EQ(tested.exitCode, 0) << tested.out << tested.err;
  EXPECT_NE(tested.out.find("Done testing"), std::string::npos) << tested.out << tested.err;

  // Prints one line per entry: its name, compression method, flag bits, the Unix permission bits
  // held in the upper 16 bits of external_attr, the extra field and the comment.
  const testing::CommandResult listed = _folder.run(
      "python3 -c 'import zipfile, sys; [print(i.filename, i.compress_type, i.flag_bits, oct(i.external_attr >> 16), "
      "i.extra, i.comment) for i in zipfile.ZipFile(\"vuelo.vorq\").infolist()]'");
  ASSERT_EQ(listed.exitCode, 0) << listed.err;
  // Method 8 is DEFLATE, and flag 2048 is bit 11, which marks the name as UTF-8. 0o644 means
  // rw-r--r--. Extra fields and comments are empty, and the entries come in this order with
  // checksums.json last.
  EXPECT_EQ(listed.out,
            "manifest.json 8 2048 0o644 b'' b''\n"
            "sessions/session-0001/metadata.json 8 2048 0o644 b'' b''\n"
            "sessions/session-0001/channels.json 8 2048 0o644 b'' b''\n"
            "sessions/session-0001/samples.jsonl 8 2048 0o644 b'' b''\n"
            "checksums.json 8 2048 0o644 b'' b''\n");
  // Python warns on standard error about anything odd it reads.
  EXPECT_EQ(listed.err, "");

  const testing::CommandResult extracted = _folder.run("python3 -m zipfile -e vuelo.vorq extracted");
  ASSERT_EQ(extracted.exitCode, 0) << extracted.err;
  // checksums.json is left out because it is the file being compared against, not one of the files
  // it lists.
  const testing::CommandResult summed = _folder.run(
      "cd extracted && sha256sum manifest.json sessions/session-0001/metadata.json "
      "sessions/session-0001/channels.json sessions/session-0001/samples.jsonl");
  ASSERT_EQ(summed.exitCode, 0) << summed.err;
  const std::string& sums = summed.out;
  std::string checksums = testing::VorqFileBuilder::from(file).text("checksums.json");
  // Each sha256sum line is 64 hex digits, two separator characters, then the name, so substr(66)
  // yields the path. That path and digest must appear in checksums.json exactly as `"name":
  // "digest"`.
  for (std::size_t at = 0; at < sums.size();) {
    const std::size_t end = sums.find('\n', at);
    const std::string line = sums.substr(at, end - at);
    const std::string digest = line.substr(0, 64);
    const std::string name = line.substr(66);
    EXPECT_NE(checksums.find("\"" + name + "\": \"" + digest + "\""), std::string::npos) << name;
    at = end + 1;
  }
}

// Stored entries are what simple tools write; bzip2 stands for any method beyond DEFLATE,
// which the reader leaves to libzip.
TEST_F(ZipInteropTest, FileZippedByPythonWithStoredEntriesADirectoryAndCrLfLinesDecodes) {
  const std::vector<std::uint8_t> original = written();
  testing::VorqFileBuilder entries = testing::VorqFileBuilder::from(original);
  for (const auto& entry : entries.entries()) {
    // Only the bare file name is kept, so the session entries land beside manifest.json and the
    // script below opens them by that name.
    _folder.writeText(fs::path(entry.name).filename().string(), entry.text);
  }
  // Python rewrites the rows with CR LF, recomputes their digest and stores every entry
  // uncompressed, with a directory entry for the session folder.
  const std::string script = R"(
import hashlib, json, zipfile
rows = open('samples.jsonl', 'rb').read().replace(b'\n', b'\r\n')
checksums = json.load(open('checksums.json'))
checksums['files']['sessions/session-0001/samples.jsonl'] = hashlib.sha256(rows).hexdigest()
for name, method in (('python.vorq', zipfile.ZIP_STORED), ('python-bzip2.vorq', zipfile.ZIP_BZIP2)):
    with zipfile.ZipFile(name, 'w', method) as archive:
        archive.writestr('manifest.json', open('manifest.json', 'rb').read())
        archive.writestr(zipfile.ZipInfo('sessions/'), b'')
        archive.writestr('sessions/session-0001/metadata.json', open('metadata.json', 'rb').read())
        archive.writestr('sessions/session-0001/channels.json', open('channels.json', 'rb').read())
        archive.writestr('sessions/session-0001/samples.jsonl', rows)
        archive.writestr('checksums.json', json.dumps(checksums, indent=2))
)";
  _folder.writeText("make.py", script);
  // Produces python.vorq (stored) and python-bzip2.vorq, both with a `sessions/` directory entry
  // and CR LF rows.
  const testing::CommandResult made = _folder.run("python3 make.py");
  ASSERT_EQ(made.exitCode, 0) << made.out << made.err;

  // The station's own decoding of the original bytes is the reference for both Python archives.
  const VorqTelemetryFile fromStation = VorqTelemetryReader::decode(original, "vuelo.vorq");
  const VorqSampleTable& expected = fromStation.sessions[0].samples;
  // Both archives must yield one session whose rows match the reference one by one in elapsed time
  // and values. CR LF endings, the directory entry and the entry method must change nothing the
  // reader returns.
  for (const char* name : {"python.vorq", "python-bzip2.vorq"}) {
    const VorqTelemetryFile fromPython = VorqTelemetryReader::decode(_folder.readBytes(name), name);
    ASSERT_EQ(fromPython.sessions.size(), 1U) << name;
    const VorqSampleTable& rows = fromPython.sessions[0].samples;
    ASSERT_EQ(rows.size(), expected.size()) << name;
    for (std::size_t row = 0; row < rows.size(); ++row) {
      ASSERT_EQ(rows[row].elapsed, expected[row].elapsed) << name;
      ASSERT_TRUE(std::equal(rows[row].values.begin(), rows[row].values.end(), expected[row].values.begin())) << name;
    }
  }
}

}  // namespace
}  // namespace vorq
