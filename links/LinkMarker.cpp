#include "LinkMarker.h"

#include "LinkFingerprint.h"

#include "data/BatchRunner.h"

namespace iot {
namespace {

constexpr std::string_view kCreateTrigger = "CREATE TRIGGER";
// What the trigger's first lines hold after the marker's start until the script is composed.
constexpr std::string_view kMarkerPlaceholder = " 9=9";

}  // namespace

std::string TriggerTextOf(std::string_view script) {
    for (std::string& batch : SplitScriptBatches(script)) {
        if (batch.starts_with(kCreateTrigger)) return std::move(batch);
    }
    return {};
}

std::string WithLinkMarker(TScriptId id, std::string composed) {
    const std::string placeholder = std::string(kLinkMarkerStart) + std::string(kMarkerPlaceholder);
    const std::size_t at = composed.find(placeholder);
    if (at == std::string::npos) return composed;
    const std::uint64_t fingerprint = ReadLinkText(TriggerTextOf(composed)).fingerprint;
    composed.replace(at + kLinkMarkerStart.size(), kMarkerPlaceholder.size(),
                     " " + std::string(ScriptName(id)) + ", version " IOT_VERSION ", fingerprint " +
                         FingerprintText(fingerprint));
    return composed;
}

}  // namespace iot
