/*
 * Turns the command line and the saved settings into the link choice that a subcommand works on.
 * ChoiceOf starts from defaults and saved values, lays the options over them and then checks the
 * result, with DatabaseOf settling the device database. A refusal prints its reason to the error
 * stream and comes back as an empty optional, so callers need only stop.
 */
#include "cli/ChoiceOptions.h"

#include "cli/Choices.h"
#include "cli/ConsoleTexts.h"
#include "data/IntegerText.h"
#include "data/TextUtil.h"
#include "links/DeviceDatabases.h"
#include "links/IoSettings.h"

#include <algorithm>

namespace iot::cli {
namespace {

// In seconds; serves both as the interval when none is saved and as the smallest gap other than 0
// that may be typed.
constexpr int kDefaultInterval = 60;

// The result is false every time, so a caller can print the reason and fail in one return
// statement.
bool Refuse(const TInvocation& invocation, const std::string& why) {
    invocation.err << "error: " << why << '\n';
    return false;
}

// A word option into an index; false once refused.
bool ReadWord(const TInvocation& invocation, const TOptionSpec& spec,
              std::optional<int> (*fromWord)(std::string_view), bool required, int& index) {
    // An absent word that is not required counts as success and leaves the index as the caller set
    // it, which is how defaults and saved values survive.
    const std::optional<std::string> word = invocation.options.Value(spec.name);
    if (!word) return !required || Refuse(invocation, std::string("--") + spec.name + " is needed");
    const std::optional<int> found = fromWord(*word);
    if (!found)
        return Refuse(invocation, std::string("--") + spec.name + " takes " + spec.value +
                                      ", not \"" + *word + "\"");
    index = *found;
    return true;
}

// The field refuses text that is no integer and, once typed, puts 60 for a gap of 1 to 59
// seconds; a saved gap shows as it is.
bool IntervalRefused(const TInvocation& invocation, const std::string& interval) {
    const std::optional<std::int32_t> seconds = ParseInteger(interval);
    // Refuse gives false while true means refused here, hence the negation.
    if (!seconds)
        return !Refuse(invocation, "the interval \"" + interval + "\" is not a whole number");
    // Only a typed interval meets this limit: --interval 30 or -5 is refused, 0 and 60 pass, and a
    // saved 30 passes as well.
    if (invocation.options.Has(kIntervalOption.name) && *seconds != 0 &&
        *seconds < kDefaultInterval)
        return !Refuse(invocation,
                       "the interval is 0 (no gap) or 60 seconds or more, not " + interval);
    return false;
}

}  // namespace

// Empty when the saved text is no integer or lies outside 0 to 2, so a value from here can serve
// as a product index; ChoiceOf then falls back to 0.
std::optional<int> SavedTargetIn(const TSettingsFile& settings) {
    const std::optional<std::int32_t> target = ParseInteger(ReadSoftwareType(settings));
    if (!target || *target < 0 || *target > 2) return std::nullopt;
    return *target;
}

std::optional<std::string> DatabaseOf(const TInvocation& invocation) {
    const std::optional<std::string> named = invocation.options.Value(kDatabaseOption.name);
    if (!named) {
        Refuse(invocation, "--database is needed");
        return std::nullopt;
    }
    // Taken exactly as typed, without a look at the list.
    if (invocation.options.Has(kAnyDatabaseOption.name)) return named;
    const std::vector<std::string>& listed = DeviceDatabases();
    const auto found = std::find_if(listed.begin(), listed.end(), [&](const std::string& name) {
        return SameIgnoringCase(name, *named);
    });
    // Gives the list's own spelling, so a name typed in another case reaches the scripts in one
    // form.
    if (found != listed.end()) return *found;
    std::string names;
    for (const std::string& name : listed) names += (names.empty() ? "" : ", ") + name;
    Refuse(invocation, "the device database \"" + *named + "\" is not one of the list (" + names +
                           "); --any-database takes it all the same");
    return std::nullopt;
}

std::optional<TLinkChoice> ChoiceOf(const TInvocation& invocation, const TSettingsFile& settings,
                                    TChoiceFor use) {
    const bool defaults = use == TChoiceFor::Check;
    // Needs at least one entry in the device database list. The kind starts at 0, as no saved
    // value is read for it.
    TLinkChoice choice{DeviceDatabases().front(), SavedTargetIn(settings).value_or(0), 0,
                       ReadBetween2Cart(settings)};
    if (choice.interval == kIoNotSet) choice.interval = std::to_string(kDefaultInterval);
    // Comes after the saved value and its default, so a typed interval wins over both.
    if (const auto interval = invocation.options.Value(kIntervalOption.name))
        choice.interval = *interval;
    // Only a check may go without --database and keep the first of the list; for other uses
    // DatabaseOf refuses when it is absent.
    if (!defaults || invocation.options.Has(kDatabaseOption.name)) {
        const std::optional<std::string> database = DatabaseOf(invocation);
        if (!database) return std::nullopt;
        choice.database = *database;
    }
    if (!ReadWord(invocation, kProductOption, ProductFromWord, !defaults, choice.target) ||
        !ReadWord(invocation, kDeviceOption, DeviceFromWord, !defaults, choice.kind)) {
        return std::nullopt;
    }
    // A transfer leaves before the last two checks, so its pair of product and device has not been
    // matched to a link script here, nor its interval validated.
    if (use == TChoiceFor::Transfer) return choice;
    if (!LinkScriptFor(choice.target, choice.kind)) {
        Refuse(invocation, "no link script joins " + std::string(texts::kDevices[choice.kind]) +
                               " to " + ProductName(choice.target));
        return std::nullopt;
    }
    if (IntervalRefused(invocation, choice.interval)) return std::nullopt;
    return choice;
}

// Both numbers must already be valid, since the kind indexes the device texts directly.
std::string ChoiceLine(const TLinkChoice& choice) {
    return "the link of " + std::string(texts::kDevices[choice.kind]) + " in " + choice.database +
           " to " + ProductName(choice.target);
}

}  // namespace iot::cli
