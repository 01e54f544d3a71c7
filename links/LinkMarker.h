#pragma once

#include "ScriptCatalogue.h"

#include <string>
#include <string_view>

namespace iot {

// The batch of a link script that creates its trigger, as the set-up cuts it: the text that the
// catalog keeps of the trigger. Empty when the script creates none.
std::string TriggerTextOf(std::string_view script);

// A link script as composed from its file, with the marker line of its trigger text filled in:
// "-- IOTorvisk link: <script>, version <version>, fingerprint <fingerprint>". The marker tells
// whoever reads the trigger on the server what it is; the program itself goes by the fingerprint
// of the text, which no marker can claim.
std::string WithLinkMarker(TScriptId id, std::string composed);

}  // namespace iot
