// Files must travel between this station and other ZIP tools both ways; Python's zipfile
// stands in for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "container/json_parser.h"
#include "container/vorq_telemetry_exporter.h"
#include "container/vorq_telemetry_reader.h"
#include "support/vorq_file_builder.h"
#include "support/vorq_samples.h"

namespace vorq {
namespace {

namespace fs = std::filesystem;

class ZipInteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _folder = fs::temp_directory_path() / ("vorq-interop-" + std::to_string(std::random_device{}()));
    fs::create_directories(_folder);
  }
  void TearDown() override { fs::remove_all(_folder); }

  fs::path write(const std::string& name, std::span<const std::uint8_t> bytes) const {
    const fs::path path = _folder / name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  fs::path writeText(const std::string& name, const std::string& text) const {
    return write(name, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  }

  // Runs a shell command in the test folder, returning its exit status and standard output.
  std::pair<int, std::string> run(const std::string& command) const {
    const fs::path output = _folder / "output.txt";
    const int status =
        std::system(("cd '" + _folder.string() + "' && " + command + " > '" + output.string() + "' 2>&1").c_str());
    const std::vector<std::uint8_t> text = read(output);
    return {status, std::string(text.begin(), text.end())};
  }

  static std::vector<std::uint8_t> read(const fs::path& path) {
    std::vector<std::uint8_t> bytes(fs::file_size(path));
    std::ifstream(path, std::ios::binary)
        .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
  }

  std::vector<std::uint8_t> written() const {
    return VorqTelemetryExporter::encode(FlightConfiguration{}, DeviceIdentity{}, testing::realisticSamples(40),
                                         std::string("COM3"), "serial", UtcTime{});
  }

  fs::path _folder;
};

TEST_F(ZipInteropTest, WrittenFilesPassPythonsZipTestAndTheirDigestsMatchSha256sum) {
  const fs::path file = write("vuelo.vorq", written());
  const auto [testStatus, testOutput] = run("python3 -m zipfile -t vuelo.vorq");
  ASSERT_EQ(testStatus, 0) << testOutput;
  EXPECT_NE(testOutput.find("Done testing"), std::string::npos) << testOutput;

  const auto [listStatus, listing] = run(
      "python3 -c 'import zipfile, sys; [print(i.filename, i.compress_type, i.flag_bits, oct(i.external_attr >> 16), "
      "i.extra, i.comment) for i in zipfile.ZipFile(\"vuelo.vorq\").infolist()]'");
  ASSERT_EQ(listStatus, 0) << listing;
  EXPECT_EQ(listing,
            "manifest.json 8 2048 0o644 b'' b''\n"
            "sessions/session-0001/metadata.json 8 2048 0o644 b'' b''\n"
            "sessions/session-0001/channels.json 8 2048 0o644 b'' b''\n"
            "sessions/session-0001/samples.jsonl 8 2048 0o644 b'' b''\n"
            "checksums.json 8 2048 0o644 b'' b''\n");

  ASSERT_EQ(run("python3 -m zipfile -e vuelo.vorq extracted").first, 0);
  const auto [sumStatus, sums] =
      run("cd extracted && sha256sum manifest.json sessions/session-0001/metadata.json "
          "sessions/session-0001/channels.json sessions/session-0001/samples.jsonl");
  ASSERT_EQ(sumStatus, 0) << sums;
  std::string checksums = testing::VorqFileBuilder::from(read(file)).text("checksums.json");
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
    writeText(fs::path(entry.name).filename().string(), entry.text);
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
  writeText("make.py", script);
  const auto [status, output] = run("python3 make.py");
  ASSERT_EQ(status, 0) << output;

  const VorqTelemetryFile fromStation = VorqTelemetryReader::decode(original, "vuelo.vorq");
  const VorqSampleTable& expected = fromStation.sessions[0].samples;
  for (const char* name : {"python.vorq", "python-bzip2.vorq"}) {
    const VorqTelemetryFile fromPython = VorqTelemetryReader::decode(read(_folder / name), name);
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
