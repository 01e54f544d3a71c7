#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace iot::cli {

// Runs the sub-command that `arguments` (those after the program's name, UTF-8) name, with the
// settings file beside the program in `programDirectory` unless --settings names another, and
// gives its exit code. Needs no display.
int RunCommandLine(const std::vector<std::string>& arguments,
                   const std::filesystem::path& programDirectory, std::ostream& out,
                   std::ostream& err);

// The same from the program's entry: its own arguments, its folder, the console it was started
// from.
int RunFromConsole(int argc, char* argv[]);

}  // namespace iot::cli
