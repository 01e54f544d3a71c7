#pragma once

#include "ScriptCatalogue.h"

#include <cstdint>

namespace iot {

// A link's trigger text that an earlier version of the program installed, by its fingerprint
// (ReadLinkText). When a link's text changes, the fingerprint it had goes here, and the text it
// had to tests/reference/links, where a test recomputes every entry.
struct TOlderLinkText {
    TScriptId script;
    std::uint64_t fingerprint;
};

inline constexpr TOlderLinkText kOlderLinkTexts[] = {
    // The links before each insert read the attendance table once per date, not three times per
    // punch.
    {TScriptId::qrBioStarToMeldane, 0xba61049776f149a0ull},
    {TScriptId::qrToosunToMeldane, 0x2b153929c3df0537ull},
    {TScriptId::qrClockToTorvisk, 0xb2d7bd3fe02b3de1ull},
    {TScriptId::qrElmosanatToMeldane, 0xabaf19c654bff196ull},
    {TScriptId::qrBioStarToQuilbet, 0x606955bf10f83d3dull},
    {TScriptId::qrToosunToQuilbet, 0xea3c5e7a35badaf1ull},
    {TScriptId::qrElmoSanatToQuilbet, 0x98ca751bc7c2b7aaull},
    {TScriptId::qrToosunToQuilbetBoofe, 0x807c2d15a302b378ull},
};

}  // namespace iot
