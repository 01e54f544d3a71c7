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

// The same link as the program installed it before its links read the attendance table once per
// insert: the text kept in tests/reference/links, its placeholders filled as they were then.
std::string ReferenceLinkScript(TScriptId id, std::string_view database, std::int32_t interval);

}  // namespace iot::test
