#pragma once

#include "cli/CommandLine.h"

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace iot::test {

// What a command line printed and its exit code.
struct TRun {
    int code;
    std::string out;
    std::string err;
};

// The command line as the program runs it, started from `programDirectory`, its output kept.
inline TRun RunCommandLine(const std::vector<std::string>& arguments,
                           const std::filesystem::path& programDirectory) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::RunCommandLine(arguments, programDirectory, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace iot::test
