// Sources need an event loop: one QCoreApplication lives for the whole test run.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

namespace {

class CoreApplicationEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { _application = std::make_unique<QCoreApplication>(_argc, _argv); }
  void TearDown() override { _application.reset(); }

 private:
  int _argc = 1;
  char _name[14] = "sources_tests";
  char* _argv[2] = {_name, nullptr};
  std::unique_ptr<QCoreApplication> _application;
};

[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new CoreApplicationEnvironment);

}  // namespace
