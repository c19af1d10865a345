/*
 * Checks openVorqFile, which returns either a decoded VorqTelemetryFile or a VorqFileOpenFailure
 * carrying a kind and a Spanish notice. It covers naming the file after the last component of its
 * path, paths that cannot be read, and the file-size limit. Every case works in a fresh scratch
 * folder owned by the fixture.
 */
#include "container/vorq_file_opening.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "container/vorq_format.h"
#include "container/vorq_telemetry_exporter.h"
#include "support/scratch_folder.h"
#include "support/vorq_samples.h"

namespace vorq {
namespace {

namespace fs = std::filesystem;
using Kind = VorqFileOpenFailure::Kind;

const UtcTime kStart{std::chrono::seconds(1'740'819'907)};

// Records a failure when the path opened, but still returns a default failure, so the caller's own
// checks run on a value.
VorqFileOpenFailure failureOf(const fs::path& path) {
  VorqFileOpening opening = openVorqFile(path);
  EXPECT_TRUE(std::holds_alternative<VorqFileOpenFailure>(opening)) << path;
  return std::holds_alternative<VorqFileOpenFailure>(opening) ? std::get<VorqFileOpenFailure>(opening)
                                                              : VorqFileOpenFailure{};
}

class VorqFileOpeningTest : public ::testing::Test {
 protected:
  testing::ScratchFolder _folder;
};

TEST_F(VorqFileOpeningTest, OpensAWrittenFileUnderTheLastComponentOfItsPath) {
  const fs::path path =
      _folder.write("vuelo del sábado.vorq",
                    VorqTelemetryExporter::encode(FlightConfiguration{}, std::nullopt, testing::realisticSamples(12),
                                                  std::nullopt, "simulator", kStart));
  VorqFileOpening opening = openVorqFile(path);
  // When opening fails, the failure's notice is streamed so the reason is visible.
  ASSERT_TRUE(std::holds_alternative<VorqTelemetryFile>(opening)) << std::get<VorqFileOpenFailure>(opening).notice();
  const VorqTelemetryFile& file = std::get<VorqTelemetryFile>(opening);
  EXPECT_EQ(file.fileName, "vuelo del sábado.vorq");
  EXPECT_EQ(file.sessions.at(0).samples.size(), 12U);
  // A backslash is an ordinary character in a file name here.
  EXPECT_EQ(vorqDisplayName("/tmp/a\\b.vorq"), "a\\b.vorq");
}

TEST_F(VorqFileOpeningTest, PathsThatCannotBeReadSaySoInSpanish) {
  // A folder with the .vorq extension must be reported as a folder, not opened.
  fs::create_directory(_folder.path() / "carpeta.vorq");
  struct Case {
    fs::path path;
    std::string notice;
  };
  const Case cases[] = {
      {_folder.path() / "falta.vorq", "No se pudo abrir el archivo Vorq: no se pudo leer " +
                                          (_folder.path() / "falta.vorq").string() + ": el archivo no existe"},
      {_folder.path() / "carpeta.vorq", "No se pudo abrir el archivo Vorq: no se pudo leer " +
                                            (_folder.path() / "carpeta.vorq").string() + ": es una carpeta"},
  };
  for (const Case& c : cases) {
    const VorqFileOpenFailure failure = failureOf(c.path);
    EXPECT_EQ(failure.kind, Kind::cannotOpen);
    EXPECT_EQ(failure.notice(), c.notice);
  }
}

TEST_F(VorqFileOpeningTest, ReadsNoMoreThanOneBytePastTheLimit) {
  // Sparse files: the sizes cost no disk.
  const fs::path atLimit = _folder.path() / "justo.vorq";
  const fs::path overLimit = _folder.path() / "grande.vorq";
  const fs::path huge = _folder.path() / "enorme.vorq";
  _folder.writeText("justo.vorq", "");
  _folder.writeText("grande.vorq", "");
  _folder.writeText("enorme.vorq", "");
  // All three files are zeros of the given size. The one exactly at kMaxFileBytes passes the size
  // check and is then refused as an unreadable container.
  fs::resize_file(atLimit, format::kMaxFileBytes);
  fs::resize_file(overLimit, format::kMaxFileBytes + 1);
  // 8 << 30 bytes is 8 GiB.
  fs::resize_file(huge, std::uintmax_t{8} << 30);

  EXPECT_EQ(failureOf(atLimit).notice(), "Archivo Vorq no válido: El archivo no es un contenedor Vorq legible");
  // /dev/zero has no end, so this case completes only because reading stops just past the limit.
  for (const fs::path& path : {overLimit, huge, fs::path("/dev/zero")}) {
    const VorqFileOpenFailure failure = failureOf(path);
    EXPECT_EQ(failure.kind, Kind::invalidFile) << path;
    EXPECT_EQ(failure.notice(), "Archivo Vorq no válido: El tamaño del archivo Vorq no es válido") << path;
  }
}

}  // namespace
}  // namespace vorq
