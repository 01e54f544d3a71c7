#pragma once

#include "ScriptCatalogue.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace iot {

// What an installed link's text is: the text this program installs for its script, a text an
// earlier version installed, or neither (made by hand, or by another program).
enum class TLinkText { kCurrent, kOlder, kUnknown };

struct TLinkIdentity {
    TLinkText text = TLinkText::kUnknown;
    std::optional<TScriptId> script;       // whose text it is, now or earlier; none when unknown
    std::optional<std::int32_t> interval;  // the seconds its gate holds; none without a gate
};

// Tells a trigger of a link's name on `table` by its text, as the catalog keeps it: the trigger
// text of a link script that creates that trigger on that table, as this program composes it or
// as an earlier version did, whatever the database and the interval it was set up with.
TLinkIdentity IdentifyLink(std::string_view trigger, std::string_view table, std::string_view text,
                           const TScriptTemplates& templates);

}  // namespace iot
