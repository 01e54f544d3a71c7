#include "LinkIdentity.h"

#include "LinkFingerprint.h"
#include "LinkMarker.h"
#include "OlderLinkTexts.h"

#include "data/TextUtil.h"

namespace iot {
namespace {

// The link scripts that create `trigger` on `table`: one, or two that write to different
// products under the same name.
bool Creates(TScriptId id, std::string_view trigger, std::string_view table,
             const TScriptTemplates& templates) {
    const std::string creation = UpperAscii("CREATE TRIGGER [dbo].[" + std::string(trigger) +
                                            "] ON [dbo].[" + std::string(table) + "]");
    return UpperAscii(templates.Template(id)).find(creation) != std::string::npos;
}

bool WasInstalledBefore(TScriptId id, std::uint64_t fingerprint) {
    for (const TOlderLinkText& older : kOlderLinkTexts) {
        if (older.script == id && older.fingerprint == fingerprint) return true;
    }
    return false;
}

}  // namespace

TLinkIdentity IdentifyLink(std::string_view trigger, std::string_view table, std::string_view text,
                           const TScriptTemplates& templates) {
    const TLinkReading reading = ReadLinkText(text);
    TLinkIdentity identity;
    identity.interval = reading.interval;
    if (!reading.oneInterval) return identity;
    // Where the text was never given an interval, its gate lets every punch through.
    for (std::size_t i = 0; i < kScriptCount; ++i) {
        const auto id = static_cast<TScriptId>(i);
        const TScriptFacts& facts = FactsOf(id);
        if (facts.role != TScriptRole::kLink || facts.gated != reading.interval.has_value() ||
            !Creates(id, trigger, table, templates))
            continue;
        if (ReadLinkText(TriggerTextOf(templates.Template(id))).fingerprint ==
            reading.fingerprint) {
            return {TLinkText::kCurrent, id, reading.interval};
        }
        if (WasInstalledBefore(id, reading.fingerprint))
            return {TLinkText::kOlder, id, reading.interval};
    }
    return identity;
}

}  // namespace iot
