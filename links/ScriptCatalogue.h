#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace iot {

// The eleven scripts the program holds, named after their components.
enum class TScriptId {
    qrBioStarToMeldane,
    qrToosunToMeldane,
    qrClockToTorvisk,
    qrElmosanatToMeldane,
    qrBioStarToQuilbet,
    qrToosunToQuilbet,
    qrElmoSanatToQuilbet,
    qrToosunToQuilbetBoofe,
    Transfer_BioStar_Meldane,
    Transfer_BioStar_Quilbet,
    qrDelUserInBioStar,
};
inline constexpr std::size_t kScriptCount = 11;

std::string_view ScriptName(TScriptId id);

// The script templates, copied once and never changed: every command composes from a fresh copy.
// Lines end in CR LF whatever line ends the files had.
class TScriptTemplates {
public:
    TScriptTemplates();
    const std::string& Template(TScriptId id) const;

private:
    std::array<std::string, kScriptCount> FTexts;
};

// Target index (0 SMS, 1 school, 2 school buffet) x device kind index (0 Suprema, 1 Toosun,
// 2 Clock 6000- FP7000, 3 Elm-o-Sanat) -> the link script, or none for that pair.
std::optional<TScriptId> LinkScriptFor(int target, int kind);

// All trigger scripts but the buffet's have the gate whose condition is the interval.
bool TakesIntervalCondition(TScriptId id);

}  // namespace iot
