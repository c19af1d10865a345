#pragma once

#include <string>
#include <vector>

namespace vorq::cli {

using Arguments = std::vector<std::string>;

// Each command takes the arguments after its name and returns the process exit code.
int runFrames(const Arguments& arguments);
int runPorts(const Arguments& arguments);
int runListen(const Arguments& arguments);
int runRecord(const Arguments& arguments);
int runPlot(const Arguments& arguments);
int runValidate(const Arguments& arguments);
int runInfo(const Arguments& arguments);
int runExportCsv(const Arguments& arguments);
int runRecover(const Arguments& arguments);
int runLibrary(const Arguments& arguments);
int runReport(const Arguments& arguments);

}  // namespace vorq::cli
