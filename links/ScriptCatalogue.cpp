#include "ScriptCatalogue.h"

#include "EmbeddedScripts.h"

#include <stdexcept>

namespace iot {
namespace {

constexpr std::array<std::string_view, kScriptCount> kNames = {
    "qrBioStarToMeldane",       "qrToosunToMeldane",      "qrClockToTorvisk",
    "qrElmosanatToMeldane",     "qrBioStarToQuilbet",     "qrToosunToQuilbet",
    "qrElmoSanatToQuilbet",     "qrToosunToQuilbetBoofe", "Transfer_BioStar_Meldane",
    "Transfer_BioStar_Quilbet", "qrDelUserInBioStar",
};

constexpr std::size_t Index(TScriptId id) { return static_cast<std::size_t>(id); }

// The server takes the texts with CR LF after every line, the last one too, whatever a checkout
// made of the files' line ends.
std::string WithCrLfLines(std::string_view text) {
    std::string lines;
    lines.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool crBeforeLf = text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
        if (crBeforeLf) continue;
        if (text[i] == '\n') lines += '\r';
        lines += text[i];
    }
    if (!lines.empty() && !lines.ends_with("\r\n")) lines += "\r\n";
    return lines;
}

}  // namespace

std::string_view ScriptName(TScriptId id) { return kNames.at(Index(id)); }

TScriptTemplates::TScriptTemplates() {
    for (std::size_t i = 0; i < kScriptCount; ++i) {
        const std::string_view text = EmbeddedScript(kNames[i]);
        if (text.empty()) throw std::logic_error("script missing from the build");
        FTexts[i] = WithCrLfLines(text);
    }
}

const std::string& TScriptTemplates::Template(TScriptId id) const { return FTexts.at(Index(id)); }

std::optional<TScriptId> LinkScriptFor(int target, int kind) {
    using enum TScriptId;
    constexpr int kKinds = 4;
    static constexpr std::optional<TScriptId> kChoice[3][kKinds] = {
        {qrBioStarToMeldane, qrToosunToMeldane, qrClockToTorvisk, qrElmosanatToMeldane},
        {qrBioStarToQuilbet, qrToosunToQuilbet, std::nullopt, qrElmoSanatToQuilbet},
        {std::nullopt, qrToosunToQuilbetBoofe, std::nullopt, std::nullopt},
    };
    if (target < 0 || target >= 3 || kind < 0 || kind >= kKinds) return std::nullopt;
    return kChoice[target][kind];
}

bool TakesIntervalCondition(TScriptId id) {
    return Index(id) <= Index(TScriptId::qrToosunToQuilbetBoofe) &&
           id != TScriptId::qrToosunToQuilbetBoofe;
}

}  // namespace iot
