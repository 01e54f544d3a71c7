#include "cli/CommandLine.h"

#include "cli/Console.h"
#include "cli/ConsoleTexts.h"
#include "cli/ExitCodes.h"
#include "cli/Sites.h"
#include "cli/SubCommands.h"
#include "data/ExecutableDir.h"
#include "data/TextUtil.h"

#include <algorithm>
#include <iostream>
#include <span>

namespace iot::cli {
namespace {

bool AsksForHelp(const std::string& argument) {
    return argument == "--help" || argument == "-h" || argument == "help";
}

bool AsksForVersion(const std::string& argument) {
    return argument == "--version" || argument == "-V";
}

std::string ProgramHelp() {
    std::string help = texts::kUsage;
    for (const TSubCommand* command : kSubCommands) {
        std::string name = std::string("  ") + command->name;
        name.resize(std::max<std::size_t>(name.size() + 2, 16), ' ');
        help += name + command->summary + "\n";
    }
    return help + texts::kUsageTail;
}

std::vector<TOptionSpec> SpecsOf(const TSubCommand& command) {
    std::vector<TOptionSpec> specs(command.options.begin(), command.options.end());
    if (command.manySites) {
        specs.push_back(kManySettingsOption);
        specs.push_back(kSitesOption);
    } else {
        specs.push_back(kSettingsOption);
    }
    specs.push_back(kHelpOption);
    return specs;
}

std::string CommandHelp(const TSubCommand& command) {
    return std::string("Usage: ") + texts::kProgram + " " + command.name + " [OPTIONS]\n" +
           command.description + "\nOptions:\n" + OptionsHelp(SpecsOf(command));
}

const TSubCommand* Find(const std::string& name) {
    const auto* found =
        std::find_if(std::begin(kSubCommands), std::end(kSubCommands),
                     [&](const TSubCommand* command) { return name == command->name; });
    return found == std::end(kSubCommands) ? nullptr : *found;
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments,
                   const std::filesystem::path& programDirectory, std::ostream& out,
                   std::ostream& err) {
    // Bytes that are no UTF-8 would reach the server and the output as U+FFFD: a name other
    // than the one typed.
    const auto notUtf8 = std::find_if_not(arguments.begin(), arguments.end(), IsValidUtf8);
    if (notUtf8 != arguments.end()) {
        err << texts::kArgumentNotUtf8 << ' ' << (notUtf8 - arguments.begin() + 1) << '\n';
        return kExitUnreachable;
    }
    if (arguments.empty() || AsksForHelp(arguments.front())) {
        out << ProgramHelp();
        return kExitOk;
    }
    if (AsksForVersion(arguments.front())) {
        // The version the build gives the exe's version information too.
        out << texts::kProgram << ' ' << IOT_VERSION << '\n';
        return kExitOk;
    }
    const TSubCommand* command = Find(arguments.front());
    if (!command) {
        err << texts::kUnknownCommand << " \"" << arguments.front() << "\"; " << texts::kSeeHelp
            << '\n';
        return kExitProblem;
    }
    const std::vector<TOptionSpec> specs = SpecsOf(*command);
    std::string error;
    TOptions options = TOptions::Parse(std::span(arguments).subspan(1), specs, error);
    if (error.empty() && !command->manySites && options.Values(kSettingsOption.name).size() > 1)
        error = texts::kOneSettingsFile;
    if (!error.empty()) {
        err << "error: " << error << "; see " << texts::kProgram << ' ' << command->name
            << " --help\n";
        return kExitProblem;
    }
    if (options.Has(kHelpOption.name)) {
        out << CommandHelp(*command);
        return kExitOk;
    }
    return RunOnEverySite(*command, {std::move(options), programDirectory, out, err});
}

int RunFromConsole(int argc, char* argv[]) {
    AttachToParentConsole();
    KeepRunningWhenOutputCloses();
    std::vector<std::string> arguments = ArgumentsInUtf8(argc, argv);
    if (!arguments.empty()) arguments.erase(arguments.begin());
    const int code = RunCommandLine(arguments, ExecutableDirectory(), std::cout, std::cerr);
    std::cout.flush();
    std::cerr.flush();
    // What a script reads is not whole: all was not well.
    const bool written = std::cout.good() && std::cerr.good();
    return code == kExitOk && !written ? kExitProblem : code;
}

}  // namespace iot::cli
