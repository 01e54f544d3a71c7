#pragma once

#include "ScriptCatalogue.h"

#include <cstdint>

namespace iot {

// A link's trigger text that an earlier version of the program installed, by its fingerprint
// (ReadLinkText). When a link's text changes, the fingerprint it had goes here, and the text it
// had to a folder of tests/reference (one a generation), where a test recomputes every entry.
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
    // The links before each statement of a many-punch insert read a table of its own, not one
    // nested in another.
    {TScriptId::qrBioStarToMeldane, 0x467866fc1a44d821ull},
    {TScriptId::qrToosunToMeldane, 0xd2d3777ed2b58d6bull},
    {TScriptId::qrClockToTorvisk, 0x61f64b57765b28a7ull},
    {TScriptId::qrElmosanatToMeldane, 0x94c9011eb1c10df4ull},
    {TScriptId::qrBioStarToQuilbet, 0x684d2088a0d0fcd3ull},
    {TScriptId::qrToosunToQuilbet, 0x62bd57ccc834710aull},
    {TScriptId::qrElmoSanatToQuilbet, 0x093f24b2b8eda04cull},
    {TScriptId::qrToosunToQuilbetBoofe, 0xc69b335cca430bf5ull},
};

}  // namespace iot
