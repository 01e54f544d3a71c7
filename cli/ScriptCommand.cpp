/*
 * Writes the script of a chosen set-up to a file without opening a session. RunScript checks
 * --output, resolves the choice, composes the text under a header and then replaces the file. A
 * refusal at an earlier step returns before the file is touched.
 */
#include "cli/ChoiceOptions.h"
#include "cli/Choices.h"
#include "cli/ConsoleTexts.h"
#include "cli/ExitCodes.h"
#include "cli/Session.h"
#include "cli/SubCommands.h"
#include "data/FileReplace.h"
#include "data/ShamsiDate.h"
#include "links/ReviewScript.h"

#include <ctime>

namespace iot::cli {
namespace {

constexpr TOptionSpec kOptions[] = {
    kDatabaseOption,
    kProductOption,
    kDeviceOption,
    kIntervalOption,
    kAnyDatabaseOption,
    {"output", "FILE", "the file to write the script to"},
    {"with-index", nullptr, "make the program's index on the product table the link reads, too"},
};

// "2026-03-07 08:05", the minute the script is made, with its date in Shamsi as the window
// writes it.
std::string Now() {
    const std::time_t now = std::time(nullptr);
    // The format gives 16 characters for a four-digit year, so 32 bytes leave room for the
    // terminating zero.
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", std::localtime(&now));
    return WithShamsiDate(text);
}

// One header line per entry, handed to ComposeReviewScript. The interval goes in as the text the
// choice holds: "60" gives "minimum gap: 60 seconds".
std::vector<std::string> HeaderOf(const TLinkChoice& choice) {
    return {"device database: " + choice.database, "product: " + ProductName(choice.target),
            std::string("device: ") + texts::kDevices[choice.kind],
            "minimum gap: " + choice.interval + " seconds", "made: " + Now()};
}

int RunScript(const TInvocation& invocation) {
    const std::optional<std::string> output = invocation.options.Value("output");
    // Tested before the choice, so a missing --output is reported without looking at the settings
    // file.
    if (!output) {
        invocation.err << "error: --output is needed\n";
        return kExitProblem;
    }
    const std::optional<TLinkChoice> choice =
        ChoiceOf(invocation, SettingsOf(invocation), TChoiceFor::Setup);
    if (!choice) return kExitProblem;
    const TReviewScript script = ComposeReviewScript(*choice, HeaderOf(*choice), TScriptTemplates(),
                                                     invocation.options.Has("with-index"));
    // The refusal has to be tested before the text is used, or a refused script would replace the
    // user's file.
    if (script.refusal) {
        invocation.err << "error: a device database whose name holds a line break cannot go "
                          "into a script file\n";
        return kExitProblem;
    }
    // A path made from a std::u8string is read as UTF-8. Made from the plain string, it would be
    // read in the narrow code page on Windows, and a name outside ASCII could point to another
    // file.
    const std::filesystem::path path(std::u8string(output->begin(), output->end()));
    if (!ReplaceFileDurably(path, script.text)) {
        invocation.err << "error: the script could not be written to " << *output << '\n';
        return kExitProblem;
    }
    invocation.out << ChoiceLine(*choice) << ": the script is in " << *output << '\n';
    return kExitOk;
}

}  // namespace

const TSubCommand kScriptCommand{
    "script",
    "write the script a set-up would send, to review or to run by hand; nothing is sent",
    "Writes every batch the set-up of the choice would send to a file, each followed by a GO\n"
    "line, as the links window saves it: UTF-8, CR LF line ends, the choice in comment lines at\n"
    "the top. Connects to nothing and changes nothing.\n",
    kOptions,
    RunScript,
};

}  // namespace iot::cli
