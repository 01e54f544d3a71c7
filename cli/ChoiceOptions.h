#pragma once

#include "cli/SubCommand.h"
#include "data/SettingsFile.h"
#include "links/SetupCommand.h"

#include <optional>
#include <string>

namespace iot::cli {

// The options that make the window's choice of a link.
inline constexpr TOptionSpec kDatabaseOption{"database", "NAME", "the device database"};
inline constexpr TOptionSpec kProductOption{"product", "sms|school|buffet", "the product"};
inline constexpr TOptionSpec kDeviceOption{"device", "suprema|toosun|clock6000|elmosanat",
                                           "the device kind"};
inline constexpr TOptionSpec kIntervalOption{
    "interval", "SECONDS", "the minimum gap: 0, or 60 or more (default: the saved [IO] choice)"};
inline constexpr TOptionSpec kAnyDatabaseOption{
    "any-database", nullptr, "take a device database that the window's list does not hold"};

// The product of the saved [IO] choice; none when the file names no product.
std::optional<int> SavedTargetIn(const TSettingsFile& settings);

// What a choice is for: the check takes the window's defaults; a command that changes the
// server takes no default for the database, product and device; a transfer needs no link script
// and no interval.
enum class TChoiceFor { Check, Setup, Transfer };

// The choice the window starts with (the saved [IO] product and interval, the first device
// database, Suprema), as the options change it. None, once the error stream says why, for a
// choice the window could not make: an unknown word, a database its list does not hold (unless
// --any-database), an interval that is no whole number, or given as 1 to 59 seconds, a product
// and device that no link script joins.
std::optional<TLinkChoice> ChoiceOf(const TInvocation& invocation, const TSettingsFile& settings,
                                    TChoiceFor use);

// The device database the options name, spelt as the window's list spells it; none, once the
// error stream says why, when it is not given or the list does not hold it.
std::optional<std::string> DatabaseOf(const TInvocation& invocation);

// "the link of Toosun in Orlest to SMS".
std::string ChoiceLine(const TLinkChoice& choice);

}  // namespace iot::cli
