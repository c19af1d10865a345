// Widget and painting tests need one QApplication for the whole test program. It runs on the
// offscreen platform unless the caller chose another.
#include <memory>

#include <gtest/gtest.h>
#include <QApplication>

namespace {

class QtApplicationEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    _application = std::make_unique<QApplication>(_argc, _argv);
  }
  void TearDown() override { _application.reset(); }

 private:
  int _argc = 1;
  char _name[11] = "look_tests";
  char* _argv[2] = {_name, nullptr};
  std::unique_ptr<QApplication> _application;
};

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
