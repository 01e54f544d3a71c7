#include "ScriptCatalogue.h"

#include "EmbeddedScripts.h"
#include "LinkMarker.h"
#include "ScriptComposer.h"

namespace iot {
namespace {

// A script listed without its file does not compile.
constexpr std::string_view kEmbeddedTexts[] = {
#define IOT_SCRIPT_TEXT(name, role, target, kind, gated) \
    std::string_view(embedded::name, sizeof embedded::name - 1),
    IOT_SCRIPTS(IOT_SCRIPT_TEXT)
#undef IOT_SCRIPT_TEXT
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

// The parts that the scripts include, by file name.
std::optional<std::string_view> EmbeddedPart(std::string_view file) {
    for (const embedded::TPart& part : embedded::kParts) {
        if (part.file == file) return part.text;
    }
    return std::nullopt;
}

}  // namespace

const TScriptFacts& FactsOf(TScriptId id) { return kScriptFacts[Index(id)]; }

std::string_view ScriptName(TScriptId id) { return FactsOf(id).name; }

std::optional<TScriptId> ScriptFor(TScriptRole role, int target, int kind) {
    for (std::size_t i = 0; i < kScriptCount; ++i) {
        const TScriptFacts& facts = kScriptFacts[i];
        if (facts.role == role && facts.target == target && facts.kind == kind)
            return static_cast<TScriptId>(i);
    }
    return std::nullopt;
}

TScriptTemplates::TScriptTemplates() {
    for (std::size_t i = 0; i < kScriptCount; ++i) {
        std::string text = WithCrLfLines(ComposeScript(kEmbeddedTexts[i], EmbeddedPart));
        // Every link says in its trigger what it is.
        if (kScriptFacts[i].role == TScriptRole::kLink)
            text = WithLinkMarker(static_cast<TScriptId>(i), std::move(text));
        FTexts[i] = std::move(text);
    }
}

const std::string& TScriptTemplates::Template(TScriptId id) const { return FTexts.at(Index(id)); }

std::optional<TScriptId> LinkScriptFor(int target, int kind) {
    return ScriptFor(TScriptRole::kLink, target, kind);
}

bool TakesIntervalCondition(TScriptId id) { return FactsOf(id).gated; }

}  // namespace iot
