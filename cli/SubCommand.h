#pragma once

#include "cli/Options.h"

#include <filesystem>
#include <ostream>
#include <span>

namespace iot::cli {

// What a sub-command is given: its options, checked, the program's folder and the two streams.
struct TInvocation {
    TOptions options;
    std::filesystem::path programDirectory;
    std::ostream& out;
    std::ostream& err;
};

// One sub-command of the command line, defined in a file of its own.
struct TSubCommand {
    const char* name;
    const char* summary;                   // its line in the program's help
    const char* description;               // the start of its own help
    std::span<const TOptionSpec> options;  // besides --settings and --help
    int (*run)(const TInvocation& invocation);
    // It runs on each of many sites in turn: --settings may be given more than once, and --sites.
    bool manySites = false;
};

}  // namespace iot::cli
