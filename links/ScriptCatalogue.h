#pragma once

#include "ScriptList.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace iot {

// The scripts the program holds, named after their components.
enum class TScriptId {
#define IOT_SCRIPT_ID(name, role, target, kind, gated) name,
    IOT_SCRIPTS(IOT_SCRIPT_ID)
#undef IOT_SCRIPT_ID
};

enum class TScriptRole { kLink, kTransfer, kRemoval, kQuery };

// What the program knows of a script besides its text.
struct TScriptFacts {
    std::string_view name;
    TScriptRole role;
    int target;  // for a link or a transfer; -1 otherwise
    int kind;
    bool gated;
};

inline constexpr TScriptFacts kScriptFacts[] = {
#define IOT_SCRIPT_FACTS(name, role, target, kind, gated) \
    {#name, TScriptRole::role, target, kind, gated},
    IOT_SCRIPTS(IOT_SCRIPT_FACTS)
#undef IOT_SCRIPT_FACTS
};
inline constexpr std::size_t kScriptCount = std::size(kScriptFacts);

const TScriptFacts& FactsOf(TScriptId id);
std::string_view ScriptName(TScriptId id);

// The script of `role` chosen by target index and device kind index, or none for that pair.
std::optional<TScriptId> ScriptFor(TScriptRole role, int target, int kind);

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

// The gated scripts take the interval condition in place of their "2=2".
bool TakesIntervalCondition(TScriptId id);

}  // namespace iot
