#pragma once

#include "links/ScriptCatalogue.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace iot::test {

// A link as the set-up installs it now, written out as a script with a "GO" line after each batch.
std::string LinkScript(TScriptId id, std::string_view database, std::int32_t interval,
                       const TScriptTemplates& templates);

// The text of the link's trigger as the set-up installs it now: what the catalog keeps of it.
std::string TriggerText(TScriptId id, std::string_view database, std::int32_t interval,
                        const TScriptTemplates& templates);

// The texts an earlier version of the program installed, each generation in a folder of
// tests/reference: the links before they read the attendance table once per insert, and the links
// whose reads were nested in one statement before each statement read a table of its own.
inline constexpr std::string_view kFirstLinks = "links";
inline constexpr std::string_view kNestedLinks = "links_nested";
inline constexpr std::string_view kOlderLinkGenerations[] = {kFirstLinks, kNestedLinks};

// The same link as an earlier version installed it: the text kept in tests/reference/`generation`,
// its placeholders filled as they were then.
std::string ReferenceLinkScript(TScriptId id, std::string_view database, std::int32_t interval,
                                std::string_view generation = kFirstLinks);

}  // namespace iot::test
