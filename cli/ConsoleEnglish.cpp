#include "cli/ConsoleEnglish.h"

#include "cli/ConsoleTexts.h"
#include "data/ConnectFailure.h"
#include "data/TextUtil.h"
#include "data/Texts.h"
#include "links/CommandTexts.h"

#include <iterator>
#include <optional>

namespace iot::cli {
namespace {

// A text of the core, "%1" to "%9" standing for what is filled in, and what the console prints
// for it; none: the console's own outcome line says it.
struct TEquivalent {
    std::string core;
    const char* english;
};

std::vector<TEquivalent> Equivalents() {
    using namespace iot::texts;
    std::vector<TEquivalent> equivalents = {
        {kCannotConnect, cli::texts::kCannotConnectPart},
        {kNotConnected, "the connection to the server is closed"},
        {kUnknownBatchError, "the batch failed and the server said nothing of why"},
        {kNoConnectionSettings,
         "the settings file was not found, or its [DataBase] section does not say how to "
         "connect"},
        {kPlaceServer, "server: %1"},
        {kPlaceWindowsLogin, "login: Windows"},
        {kPlaceSqlLogin, "login: SQL Server login %1"},
        {kPlaceDatabase, "database: %1"},
        {kConnectReason, "reason: %1"},
        {kDriverSaid, "the driver said: %1"},
        {kSetupDone, nullptr},
        {kSetupError, nullptr},
        {kRemovalDone, nullptr},
        {kRemovalError, nullptr},
        {kTransferError, nullptr},
        {kLinkRemovalError, nullptr},
        {kTransferUnreadable, "the server's answer to the transfer cannot be read"},
        {kNoLinkForChoice, "no link joins this device kind and product"},
        {kIntervalNotInteger, "the minimum gap between two punches must be a whole number"},
        {kSettingsNotSaved, "the [IO] choice could not be saved in the settings file"},
        {kSetupMissing, "the link was not installed; the server lacks:"},
        {kTransferMissing, "the transfer did not start; the server lacks:"},
        {std::string(kMissingDatabase) + " %1", "database %1"},
        {std::string(kMissingTable) + " %1", "table %1"},
        {std::string(kMissingColumn) + " %1", "column %1"},
        {std::string(kMissingFunction) + " %1", "function %1"},
        {std::string(kLinkRemoved) + " %1", "removed: %1"},
        {std::string(kLinkSwitchedOff) + " %1", "switched off: %1"},
        {std::string(kLinkSwitchedOn) + " %1", "switched on: %1"},
        {kLinkSwitchOffError, nullptr},
        {kLinkSwitchOnError, nullptr},
        {kStoppedAtBatch,
         "the run stopped at its batch %1 of %2, which failed, and sent none after it: %3"},
        {kSetupUnservedTable,
         "every punch reads all %3 rows of %1, as no index leads with its column %2; the "
         "installed links window can make that index"},
    };
    static_assert(std::size(kConnectReasons) == std::size(cli::texts::kConnectReasons));
    for (std::size_t i = 0; i < std::size(kConnectReasons); ++i)
        equivalents.push_back({kConnectReasons[i], cli::texts::kConnectReasons[i]});
    return equivalents;
}

const std::vector<TEquivalent>& Table() {
    static const std::vector<TEquivalent> table = Equivalents();
    return table;
}

// Where "%1" to "%9" stands in `pattern`, or npos.
std::size_t NextPlaceholder(std::string_view pattern, std::size_t from) {
    for (std::size_t at = pattern.find('%', from); at != std::string_view::npos;
         at = pattern.find('%', at + 1)) {
        if (at + 1 < pattern.size() && pattern[at + 1] >= '1' && pattern[at + 1] <= '9') return at;
    }
    return std::string_view::npos;
}

// What `text` holds in each placeholder of `pattern`, by number; none when it is not the
// pattern filled in. Each takes as little as lets the rest of the pattern follow.
std::optional<std::vector<std::string>> Match(std::string_view pattern, std::string_view text) {
    std::vector<std::string> filled(9);
    std::size_t p = 0;
    std::size_t t = 0;
    for (std::size_t at = NextPlaceholder(pattern, p);; at = NextPlaceholder(pattern, p)) {
        const std::string_view literal = pattern.substr(p, at - p);
        if (text.substr(t, literal.size()) != literal) return std::nullopt;
        t += literal.size();
        if (at == std::string_view::npos) break;
        p = at + 2;
        const std::size_t next = NextPlaceholder(pattern, p);
        const std::string_view following = pattern.substr(p, next - p);
        const std::size_t end = following.empty() && next == std::string_view::npos
                                    ? text.size()
                                    : text.find(following, t);
        if (end == std::string_view::npos) return std::nullopt;
        filled[pattern[at + 1] - '1'] = std::string(text.substr(t, end - t));
        t = end;
    }
    if (t != text.size()) return std::nullopt;
    return filled;
}

std::string Filled(std::string_view english, const std::vector<std::string>& filled) {
    std::string text;
    for (std::size_t i = 0; i < english.size(); ++i) {
        const bool numbered = english[i] == '%' && i + 1 < english.size() &&
                              english[i + 1] >= '1' && english[i + 1] <= '9';
        if (!numbered) {
            text += english[i];
            continue;
        }
        text += filled[english[i + 1] - '1'];
        ++i;
    }
    return text;
}

// The equivalent of one part: none when it is a text the console's outcome line says; the part
// as it is when it is no text of the core.
std::optional<std::string> PartInEnglish(std::string_view part) {
    for (const TEquivalent& equivalent : Table()) {
        std::optional<std::vector<std::string>> filled = Match(equivalent.core, part);
        if (!filled) continue;
        if (!equivalent.english) return std::nullopt;
        // What is filled in may itself be a text of the core: a reason, say.
        for (std::string& value : *filled) value = PartInEnglish(value).value_or(value);
        return Filled(equivalent.english, *filled);
    }
    return std::string(part);
}

bool IsCoreText(std::string_view part) {
    for (const TEquivalent& equivalent : Table())
        if (Match(equivalent.core, part)) return true;
    return false;
}

std::vector<std::string> CoreLines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (line.ends_with('\r')) line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::vector<std::string> EnglishParts(std::string_view coreLine) {
    std::vector<std::string> english;
    for (const std::string& part : PartsOfLine(coreLine)) {
        if (const std::optional<std::string> said = PartInEnglish(part)) english.push_back(*said);
    }
    return english;
}

std::string InEnglish(std::string_view coreLine) {
    std::string line;
    for (const std::string& part : EnglishParts(coreLine))
        line += (line.empty() ? "" : "; ") + part;
    return line;
}

std::vector<std::string> ConsoleLines(const TStatus& status) {
    std::vector<std::string> lines;
    const std::vector<std::string> core = CoreLines(status.text);
    for (std::size_t i = 0; i < core.size(); ++i) {
        // A heading the console does not know restates the outcome: the window's own words.
        if (i == 0 && !IsCoreText(PartsOfLine(core[0]).front())) continue;
        const std::string line = InEnglish(core[i]);
        if (!IsBlank(line)) lines.push_back(line);
    }
    return lines;
}

}  // namespace iot::cli
